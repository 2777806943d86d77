/*
 * Takes compose-window address entries apart and tells whether an address fits an SMTP envelope,
 * both as pure functions of the string they are given.
 */
#include "platform/OutgoingMail.h"

namespace platform {

MailAddress splitMailAddress(const QString &entry)
{
    const QString e = entry.trimmed();
    MailAddress out;
    const qsizetype open = e.lastIndexOf(QLatin1Char('<'));
    // Only an entry that ends in '>' and holds a '<' counts as name plus address; for "Ann <a@b>"
    // the last '<' is at 4, and mid(5, 9 - 4 - 2) yields "a@b".
    if (!e.endsWith(QLatin1Char('>')) || open < 0) {
        out.address = e;
        return out;
    }
    out.address = e.mid(open + 1, e.size() - open - 2).trimmed();
    QString name = e.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    out.name = name;
    return out;
}

bool isEnvelopeAddress(const QString &address)
{
    // RFC 5321 caps a path at 256 octets, the brackets included.
    if (address.isEmpty() || address.size() > 254)
        return false;
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7f || u == '<' || u == '>')
            return false;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    return at > 0 && at < address.size() - 1;
}

} // namespace platform
