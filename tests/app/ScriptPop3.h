#pragma once

// What the real-program tests give the program and have a scripted POP3
// server say: an account on 127.0.0.1, the preferences of a test run, a
// message told apart by its subject, the answer to TOP that carries it, and
// the opening of a session up to the answer to STAT.

#include "core/FicheCpte.h"
#include "prefs/PrefsModel.h"
#include "support/ScriptedServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// An account of the tests, password "secret", on a server of 127.0.0.1.
inline FicheCpte Compte(const QString &nom, quint16 port, const QString &user = QStringLiteral("u"))
{
    FicheCpte c = Prefs::CompteDefaut(nom);
    c.UserEmail = QStringLiteral("moi@ici.test");
    c.UserNameIn = user;
    c.UserPassIn = QStringLiteral("secret");
    c.PopServer = QStringLiteral("127.0.0.1");
    c.PortEmail = port;
    return c;
}

// Preferences with these accounts, a retrieval (and purge) at start-up when
// asked and every 60 minutes after, no recipient check.
inline Prefs::PrefsModel PrefsEssai(const QList<FicheCpte> &comptes, bool releveAuto, bool purgeAuto)
{
    Prefs::PrefsModel m;
    m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
    m.ReleverAuto = releveAuto;
    m.PurgerAuto = purgeAuto;
    m.DelaiTempo = QStringLiteral("60");
    m.VerifierDestinataires = false;
    m.Comptes = comptes;
    return m;
}

// Writes the preferences folder "SordanePrefs" of a run under `racine`:
// these preferences, and "loterie" a word to block. Its path; empty when a
// file could not be written.
inline QString EcrireDossierEssai(const QString &racine, const Prefs::PrefsModel &m)
{
    const QDir prefs(QDir(racine).filePath(QStringLiteral("SordanePrefs")));
    if (!QDir().mkpath(prefs.path()))
        return QString();
    QFile f(prefs.filePath(QStringLiteral("Sordane Prefs.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(m.Ecrire()) < 0)
        return QString();
    QFile mots(prefs.filePath(QStringLiteral("Dico Block Word.txt")));
    if (!mots.open(QIODevice::WriteOnly) || mots.write("loterie\r\n") < 0)
        return QString();
    return prefs.path();
}

// A message of the test, told apart by its subject.
inline QByteArray Message(const QString &sujet, int n)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\r\nDate: Fri, 14 Jun 2024 10:00:%2 +0000\r\n"
                          "From: Expediteur <e@ailleurs.test>\r\nTo: moi@ici.test\r\nSubject: %3\r\n\r\n"
                          "Corps du message %1.\r\n")
        .arg(n)
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .arg(sujet)
        .toUtf8();
}

// A multi-line POP3 answer carrying `message`.
inline QByteArray ReponseTop(const QByteArray &message)
{
    QByteArray r = "+OK\r\n";
    for (const QByteArray &l : message.split('\n')) {
        if (!l.isEmpty())
            r += (l.startsWith('.') ? "." : "") + l + "\n";
    }
    return r + ".\r\n";
}

// A scripted server up to its answer to STAT (user "u", password "secret").
inline void Ouverture(testsupport::ScriptedServer &srv, const QByteArray &stat)
{
    srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS secret$").send("+OK").expect("^STAT$").send(stat);
}
