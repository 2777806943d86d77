// Lists of e-mail addresses: display names, commas and validity.
#include "util/Fncts.h"

namespace Fncts {

QString SupLabelEmail(const QString &list)
{
    QString out = list;
    for (;;) {
        const qsizetype lt = out.indexOf(QLatin1Char('<'));
        if (lt < 0)
            break;
        const qsizetype gt = out.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0)
            break;
        const qsizetype comma = lt > 0 ? out.lastIndexOf(QLatin1Char(','), lt - 1) : -1;
        QString rebuilt;
        if (comma >= 0) {
            rebuilt = out.left(comma + 1);
            if (comma + 1 < out.size() && out.at(comma + 1) == QLatin1Char(' '))
                rebuilt += QLatin1Char(' ');
        } else if (out.startsWith(QLatin1Char(' '))) {
            rebuilt = QStringLiteral(" ");
        }
        rebuilt += out.mid(lt + 1, gt - lt - 1);
        rebuilt += out.mid(gt + 1);
        out = rebuilt;
    }
    return out;
}

QString SepEmailsVirg(const QString &list, bool spaced)
{
    QString out = list;
    out.replace(QStringLiteral(" , "), QStringLiteral(","));
    out.replace(QStringLiteral(" ,"), QStringLiteral(","));
    out.replace(QStringLiteral(", "), QStringLiteral(","));
    while (out.contains(QStringLiteral(",,")))
        out.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (out.startsWith(QLatin1Char(',')))
        out.remove(0, 1);
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    if (spaced)
        out.replace(QStringLiteral(","), QStringLiteral(" , "));
    return out;
}

namespace {

bool validAddress(const QString &address)
{
    const QString at = QStringLiteral("@");
    if (address.toUcs4().size() < 5)
        return false;
    if (address.count(at) != 1 || address.startsWith(at))
        return false;
    const qsizetype atPos = address.indexOf(at);
    if (address.lastIndexOf(QLatin1Char('.')) < atPos || address.endsWith(QLatin1Char('.')))
        return false;
    if (address.at(atPos - 1) == QLatin1Char('.'))
        return false;
    if (atPos + 1 < address.size() && address.at(atPos + 1) == QLatin1Char('.'))
        return false;
    if (address.contains(QStringLiteral("..")))
        return false;
    return PurgeTexte(address, 0, QStringLiteral(" ,\t"), QString(), false, true) == address;
}

} // namespace

bool ValidEmails(const QString &list)
{
    const QString normalised = SepEmailsVirg(list, false);
    if (normalised.isEmpty())
        return false;
    const QStringList addresses = normalised.split(QLatin1Char(','));
    for (const QString &address : addresses)
        if (!validAddress(address))
            return false;
    return true;
}

} // namespace Fncts
