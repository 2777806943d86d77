#pragma once

// What the account editing of the preferences window asks of the rest of
// the program besides beeps and message dialogs (those go through
// platform::Ui()): the three account dialogs, the keychain's erase and the
// modifier keys. The program gives ServicesComptesProgramme; tests give
// fakes.

#include "core/FicheCpte.h"
#include "ui/dialogs/TampSmtp.h"

#include <QList>
#include <QString>

class ServicesComptes
{
public:
    virtual ~ServicesComptes() = default;

    // The account-name dialog, opened on `propose` with `boutonOk` as its OK
    // button's caption: the name chosen, empty when cancelled.
    virtual QString NomCompte(const QString &propose, const QString &boutonOk) = 0;
    // The reorder dialog on the accounts: the new order (entry p: the former
    // index of the account now at p), empty when the order did not change.
    virtual QList<int> OrdreComptes(const QList<FicheCpte> &comptes) = 0;
    // The outgoing-server dialog on the working copy; its help tags shown
    // with `aideBulles`; its copy button takes the incoming user and password.
    virtual void ServeurEnvoi(TampSmtp &tamp, bool aideBulles, const QString &userIn, const QString &passIn) = 0;

    // Erases a keychain item (App.EffAppKey).
    virtual QString EffAppKey(const QString &nomClef) = 0;
    // The shortcut key (Ctrl) and the Alt key, as the keyboard has them now.
    virtual bool ToucheRaccourci() = 0;
    virtual bool ToucheAlt() = 0;
};
