#pragma once

// The account editing's services in the running program: the account
// dialogs shown modal within the preferences window, the keychain's erase,
// the live modifier keys.

#include "ui/prefs/ServicesComptes.h"

#include <QPointer>
#include <QWidget>

class AppState;

class ServicesComptesProgramme : public ServicesComptes
{
public:
    explicit ServicesComptesProgramme(AppState &app);

    // The window the dialogs are modal within.
    void SetParent(QWidget *parent) { m_parent = parent; }

    QString NomCompte(const QString &propose, const QString &boutonOk) override;
    QList<int> OrdreComptes(const QList<FicheCpte> &comptes) override;
    void ServeurEnvoi(TampSmtp &tamp, bool aideBulles, const QString &userIn, const QString &passIn) override;
    QString EffAppKey(const QString &nomClef) override;
    bool ToucheRaccourci() override;
    bool ToucheAlt() override;

private:
    AppState &m_app;
    QPointer<QWidget> m_parent;
};
