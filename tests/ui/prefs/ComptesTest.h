#pragma once

// Fakes for the account editing of the preferences window: the account
// dialogs, the keychain and the modifier keys, and a view that records what
// it is asked to show.

#include "prefs/PrefsModel.h"
#include "ui/prefs/EditionComptes.h"
#include "ui/prefs/ServicesComptes.h"

#include <QStringList>

#include <functional>

struct ServicesFaux : ServicesComptes {
    // Names the name dialog gives back, in order (then "": cancelled).
    QStringList noms;
    // What the name dialog was opened with: "proposal|OK caption".
    QStringList nomsDemandes;
    // The reorder dialog's answer.
    std::function<QList<int>(const QList<FicheCpte> &)> ordre = [](const QList<FicheCpte> &) { return QList<int>{}; };
    std::function<void(TampSmtp &)> smtp = [](TampSmtp &) {};
    QStringList smtpVus; // "aideBulles|user|pass"
    QStringList clefs;   // the keychain items erased, in order
    bool ctrl = false;
    bool alt = false;
    int altLus = 0;

    QString NomCompte(const QString &propose, const QString &boutonOk) override
    {
        nomsDemandes << propose + QLatin1Char('|') + boutonOk;
        return noms.isEmpty() ? QString() : noms.takeFirst();
    }
    QList<int> OrdreComptes(const QList<FicheCpte> &comptes) override { return ordre(comptes); }
    void ServeurEnvoi(TampSmtp &tamp, bool aideBulles, const QString &userIn, const QString &passIn) override
    {
        smtpVus << QStringLiteral("%1|%2|%3").arg(aideBulles ? 1 : 0).arg(userIn, passIn);
        smtp(tamp);
    }
    QString EffAppKey(const QString &nomClef) override
    {
        clefs << nomClef;
        return QStringLiteral("#");
    }
    bool ToucheRaccourci() override { return ctrl; }
    bool ToucheAlt() override
    {
        ++altLus;
        return alt;
    }
};

struct VueFausse : VueComptes {
    int focus = 0;
    QStringList lignes;
    int selection = -1;
    bool sslType = false;
    void MontrerLignes(const QStringList &l) override
    {
        lignes = l;
        selection = -1;
    }
    void MontrerSelection(int s) override { selection = s; }
    void ActiverSSLType(bool a) override { sslType = a; }
    void FocusCanvas() override { ++focus; }
};

// A valid account named `nom`, its login made of `user` on `serveur`.
inline FicheCpte CompteTest(const QString &nom, const QString &user, const QString &serveur = QStringLiteral("pop.ici.test"))
{
    FicheCpte c = Prefs::CompteDefaut(nom);
    c.UserEmail = user + QStringLiteral("@ici.test");
    c.UserNameIn = user;
    c.UserPassIn = QStringLiteral("secret-") + user;
    c.PopServer = serveur;
    c.SSLTypeIn = 1;
    c.SSLTypeOut = 1;
    c.SmtpMode = 1;
    return c;
}
