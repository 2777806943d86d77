#pragma once

// The preferences window's working copy of the shown account's outgoing
// settings: loaded with the account, shown and written back by the
// outgoing-server dialog, compared with the account and committed to it by
// the save-or-discard check. Each value has the type of the account field it
// copies.

#include "core/FicheCpte.h"

#include <QString>

struct TampSmtp {
    QString WsmtpUserName;    // UserNameOut
    QString WsmtpUserPass;    // UserPassOut
    QString WsmtpSMTPserver;  // SmtpServer
    quint16 WsmtpPort = 25;   // PortSmtp
    bool WsmtpSecureSL = false; // SecureSLout
    qint16 WsmtpSSLType = 1;  // SSLTypeOut
    qint16 WsmtpSMTPMode = 1; // SmtpMode
    bool WsmtpAuthentif = false; // Authentif
    QString WsmtpSignatur;    // Signatur

    static TampSmtp De(const FicheCpte &c)
    {
        return TampSmtp{c.UserNameOut, c.UserPassOut, c.SmtpServer, c.PortSmtp, c.SecureSLout,
                        c.SSLTypeOut,  c.SmtpMode,    c.Authentif,  c.Signatur};
    }
    void Vers(FicheCpte &c) const
    {
        c.UserNameOut = WsmtpUserName;
        if (c.UserPassOut != WsmtpUserPass)
            PoserPassOut(c, WsmtpUserPass);
        c.SmtpServer = WsmtpSMTPserver;
        c.PortSmtp = WsmtpPort;
        c.SecureSLout = WsmtpSecureSL;
        c.SSLTypeOut = WsmtpSSLType;
        c.SmtpMode = WsmtpSMTPMode;
        c.Authentif = WsmtpAuthentif;
        c.Signatur = WsmtpSignatur;
    }
    bool operator==(const TampSmtp &) const = default;
};
