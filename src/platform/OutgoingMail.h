#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// One plain-text message to send, as a compose window fills it. Each address
// entry is a bare address ("ann@example.org") or a display name with the
// address in angle brackets ("Ann Dupré <ann@example.org>").
struct OutgoingMail
{
    QString from;
    QStringList to;
    QStringList cc;
    QStringList bcc; // only in the envelope, never in a header
    QString subject;
    QString body;    // any line ends (CR LF, CR or LF)
};

// An address entry taken apart: the display name (without quotes, may be
// empty) and the address. An entry without angle brackets is all address.
struct MailAddress
{
    QString name;
    QString address;
};
MailAddress splitMailAddress(const QString &entry);

// Whether `address` can go into an SMTP envelope as it is: printable ASCII
// only, no blank, no angle bracket, one "@" with something on both sides.
bool isEnvelopeAddress(const QString &address);

} // namespace platform
