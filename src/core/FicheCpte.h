#pragma once

#include <QList>
#include <QString>

// One POP3 account with its outgoing (SMTP) settings. The account table is a
// QList<FicheCpte> in the user's order, index 0 first.
struct FicheCpte {
    QString UserCpte;           // account name, shown in menus, lists and count windows
    QString UserEmail;          // the account's own addresses, separated by blanks
    QString UserNameIn;         // POP3 user name
    QString UserPassIn;         // POP3 password, in clear in memory only
    bool PassCrypt = false;     // log in with APOP
    QString PopServer;          // POP3 server address
    quint16 PortEmail = 110;    // POP3 port, 1 to 65535
    bool SecureSLin = false;    // POP3 over TLS
    qint16 SSLTypeIn = 1;       // TLS kind: 1, 3, 4 or 5
    bool Include = true;        // part of the retrieval of the included accounts
    QString UserNameOut;        // SMTP user name
    QString UserPassOut;        // SMTP password, in clear in memory only
    QString SmtpServer;         // SMTP server address
    quint16 PortSmtp = 25;      // SMTP port, 1 to 65535
    bool SecureSLout = false;   // SMTP over TLS
    qint16 SSLTypeOut = 1;      // TLS kind: 1, 3, 4 or 5
    qint16 SmtpMode = 1;        // 0 STARTTLS, 1 TLS from the first byte
    bool Authentif = false;     // the SMTP server wants user and password
    QString Signatur;           // reply signature, several lines
    int NbMessage = -1;         // messages waiting on the server; -1 until counted (32-bit: a STAT of 70000 must not wrap)

    // The stored (scrambled) form of a password that did not unscramble into
    // text when the preferences were read (a key that is not the one it was
    // stored with). While the password in clear stays empty, the stored form
    // is written back unchanged, so a wrong key never destroys it. Whoever
    // sets the password in clear clears the stored form.
    QString PassInStocke;
    QString PassOutStocke;

    bool operator==(const FicheCpte &) const = default;
};

// A password the user sets (an empty one included): a stored form kept from
// the reading goes with it, or a cleared password would come back.
inline void PoserPassIn(FicheCpte &c, const QString &motDePasse)
{
    c.UserPassIn = motDePasse;
    c.PassInStocke.clear();
}
inline void PoserPassOut(FicheCpte &c, const QString &motDePasse)
{
    c.UserPassOut = motDePasse;
    c.PassOutStocke.clear();
}
