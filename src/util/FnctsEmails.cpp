// Lists of e-mail addresses: display names, commas and validity.
#include "util/Fncts.h"

namespace Fncts {

QString SupLabelEmail(const QString &list)
{
    // The rule, read from left to right as long as a "<" has a ">" after it:
    // the item of that "<" begins after the last comma before it (a blank
    // right after that comma stays) or at the start of the text (a leading
    // blank stays); its label and the two brackets go, its address and all
    // that follows stay, and the next "<" is looked for from the start again.
    //
    // Done in one pass, since a list can be a whole header of a received
    // message: `fait` is the text already settled (it holds no "<"); what is
    // left to read is the rest of the address last taken out of its brackets
    // (`interieur` from `tete` on; it holds no ">"), then `list` from `pos` on.
    // Every character is settled, dropped or moved into `interieur` once, and
    // the search for ">" never reads a character of `list` twice.
    const QChar ouvre = QLatin1Char('<'), ferme = QLatin1Char('>'), virgule = QLatin1Char(','),
                blanc = QLatin1Char(' ');
    QString fait;
    qsizetype derniereVirgule = -1; // in fait
    QString interieur;
    qsizetype tete = 0;
    qsizetype pos = 0;
    const auto regler = [&](QChar c) {
        if (c == virgule)
            derniereVirgule = fait.size();
        fait += c;
    };
    for (;;) {
        bool dansInterieur = false;
        for (; tete < interieur.size(); ++tete) {
            if (interieur.at(tete) == ouvre) {
                dansInterieur = true;
                break;
            }
            regler(interieur.at(tete));
        }
        if (!dansInterieur) {
            for (; pos < list.size() && list.at(pos) != ouvre; ++pos)
                regler(list.at(pos));
            if (pos == list.size())
                break;
        }
        const qsizetype fin = list.indexOf(ferme, dansInterieur ? pos : pos + 1);
        if (fin < 0)
            break;
        if (derniereVirgule >= 0) {
            const bool garderBlanc = derniereVirgule + 1 < fait.size() && fait.at(derniereVirgule + 1) == blanc;
            fait.truncate(derniereVirgule + 1);
            if (garderBlanc)
                fait += blanc;
        } else {
            fait = fait.startsWith(blanc) ? QString(blanc) : QString();
        }
        // The "<" goes; its address is read again, then what follows ">".
        if (dansInterieur)
            ++tete;
        else
            ++pos;
        if (tete > 0 && tete * 2 >= interieur.size()) {
            interieur.remove(0, tete);
            tete = 0;
        }
        interieur += QStringView(list).mid(pos, fin - pos);
        pos = fin + 1;
    }
    fait.append(QStringView(interieur).mid(tete));
    fait.append(QStringView(list).mid(pos));
    return fait;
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
