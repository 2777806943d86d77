/*
 * Builds the zone table from text, reads "Date: " values into local QDateTime values and formats
 * dates for display. Date_fd removes comments and the day name, then splits the rest into words
 * and separates a zone attached to the time. It then needs a day, a month name found by prefix in
 * MoisTexte (its number taken from MoisNbreT at the same position), and a year and time in either
 * order. The remaining words are the zone: first a numeric offset, then a zone-table name, then a
 * comment equal to a name. The UTC moment is shifted by that offset and converted to local time.
 * Any failure returns DateRepli.
 */
#include "textcodec/Dates.h"

#include "textcodec/TexteCi.h"

#include <QTimeZone>

#include <algorithm>

namespace textcodec {

namespace {

// The number at the start of a field ("5.5", "-3", "+9.75xyz"), 0 when none.
double NombreEnTete(QStringView champ)
{
    // Leading blanks are skipped, and a sign may start the number. A sign or point with no digits
    // reads as 0.
    qsizetype i = 0;
    while (i < champ.size() && (champ[i] == u' ' || champ[i] == u'\t'))
        ++i;
    const qsizetype debut = i;
    if (i < champ.size() && (champ[i] == u'+' || champ[i] == u'-'))
        ++i;
    bool chiffres = false, point = false;
    while (i < champ.size()) {
        const QChar c = champ[i];
        // Only ASCII digits are accepted, since isDigit alone also accepts digits from other
        // scripts.
        if (c.isDigit() && c.unicode() < 128) {
            chiffres = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!chiffres)
        return 0.0;
    return champ.mid(debut, i - debut).toString().toDouble();
}

bool EstChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a run of ASCII digits.
int Chiffres(QStringView t)
{
    // Callers never pass more than two digits, so the sum cannot overflow.
    int v = 0;
    for (QChar c : t)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// "h:mm", "hh:mm", "h:mm:ss" or "hh:mm:ss": the hours, minutes and seconds
// (-1 when absent); false for any other text.
bool LitHeure(QStringView t, int *h, int *mn, int *sec)
{
    // The colon must be at index 1 or 2. For example, "9:05" gives 9, 5 and -1; "09:05:30" (8 = dp
    // + 6) also gives 30 seconds; and "9:05x" (5 characters, neither 4 nor 7) fails.
    const qsizetype dp = t.indexOf(u':');
    if (dp < 1 || dp > 2 || !EstChiffre(t[0]) || (dp == 2 && !EstChiffre(t[1])))
        return false;
    if (t.size() < dp + 3 || !EstChiffre(t[dp + 1]) || !EstChiffre(t[dp + 2]))
        return false;
    *h = Chiffres(t.left(dp));
    *mn = Chiffres(t.mid(dp + 1, 2));
    *sec = -1;
    if (t.size() == dp + 3)
        return true;
    if (t.size() != dp + 6 || t[dp + 3] != u':' || !EstChiffre(t[dp + 4]) || !EstChiffre(t[dp + 5]))
        return false;
    *sec = Chiffres(t.mid(dp + 4, 2));
    return true;
}

bool QueDesChiffres(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The text without its comments (nested parentheses, backslash escapes),
// each replaced by a blank; the comments go to `commentaires`.
QString SansCommentaires(const QString &t, QStringList *commentaires)
{
    // A text with no '(' contains no comment and is returned as it is.
    if (!t.contains(u'('))
        return t;
    QString res, courant;
    int profondeur = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (profondeur > 0) {
            // Inside a comment, a backslash takes the next character literally, so "\)" does not
            // close the comment.
            if (c == u'\\' && i + 1 < t.size()) {
                courant.append(t[++i]);
            } else if (c == u'(') {
                ++profondeur;
                courant.append(c);
            } else if (c == u')') {
                if (--profondeur == 0) {
                    commentaires->append(courant.trimmed());
                    courant.clear();
                    // The comment becomes a blank so the words on each side of it stay apart.
                    res.append(u' ');
                } else {
                    courant.append(c);
                }
            } else {
                courant.append(c);
            }
        } else if (c == u'(') {
            profondeur = 1;
        } else {
            res.append(c);
        }
    }
    // A comment that is never closed still has its text collected, up to the end.
    if (profondeur > 0)
        commentaires->append(courant.trimmed());
    return res;
}

// Offset of a numeric zone ("+0100", "-0330", "+01:00"); false when the
// text holds no sign.
bool ZoneNumerique(const QString &zone, double *decalage)
{
    qsizetype s = zone.indexOf(u'+');
    if (s < 0)
        s = zone.indexOf(u'-');
    if (s < 0)
        return false;
    const double signe = zone[s] == u'-' ? -1.0 : 1.0;
    // Two digits of hours, an optional colon, two digits of minutes, and no
    // digit after them.
    const QStringView c = QStringView(zone).mid(s + 1);
    qsizetype m = 2;
    // In "01:00" the colon is at c[2], so the minutes start at 3; in "0100" they start at 2.
    if (c.size() >= 3 && c[2] == u':')
        m = 3;
    // "+0530" gives 5 + 30/60 = 5.5, and "-0330" gives -3.5. A signed text of any other form, such
    // as "GMT+1", gives 0 but still returns true, so the zone table is not searched.
    const bool forme = c.size() >= m + 2 && EstChiffre(c[0]) && EstChiffre(c[1]) && EstChiffre(c[m])
        && EstChiffre(c[m + 1]) && (c.size() == m + 2 || !EstChiffre(c[m + 2]));
    *decalage = forme ? signe * (Chiffres(c.mid(0, 2)) + Chiffres(c.mid(m, 2)) / 60.0) : 0.0;
    return true;
}

} // namespace

void CreerTabDecHor(const QString &texte, TableDecHor &table)
{
    QString uniforme = texte;
    uniforme.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    uniforme.replace(u'\r', u'\n');
    const QStringList lignes = uniforme.split(u'\n');
    for (const QString &ligne : lignes) {
        // Only truly empty lines are skipped; a line of blanks still becomes a row.
        if (ligne.isEmpty())
            continue;
        const qsizetype tab = ligne.indexOf(u'\t');
        // A line with no TAB becomes a name with offset 0.
        if (tab < 0) {
            table.DecHorTexte.append(ligne);
            table.DecHorNbre.append(0.0);
            continue;
        }
        table.DecHorTexte.append(ligne.left(tab));
        const qsizetype tab2 = ligne.indexOf(u'\t', tab + 1);
        // The field stops at the next TAB, and any further columns are ignored.
        QString champ = ligne.mid(tab + 1, tab2 < 0 ? -1 : tab2 - tab - 1);
        const qsizetype virgule = champ.indexOf(u',');
        // Only the first comma becomes a decimal point.
        if (virgule >= 0)
            champ[virgule] = u'.';
        table.DecHorNbre.append(NombreEnTete(champ));
    }
}

QStringList MoisTexteDefaut()
{
    return {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
            QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
            QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
}

QStringList MoisNbreTDefaut()
{
    QStringList l;
    for (int i = 1; i <= 12; ++i)
        l.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return l;
}

QDateTime DateRepli()
{
    return QDateTime(QDate(1600, 1, 1), QTime(12, 0, 0), Qt::LocalTime);
}

QDateTime Date_fd(const QString &valeur, const QStringList &MoisTexte, const QStringList &MoisNbreT,
                  const TableDecHor &zones)
{
    QStringList commentaires;
    // simplified collapses runs of whitespace so the split below gives clean words.
    QString t = SansCommentaires(valeur, &commentaires).simplified();

    // Day name: up to its comma, or whatever stands before the first digit.
    const qsizetype virgule = t.indexOf(u',');
    // A comma ends the day name only when no digit comes before it. For example, "Tue, 1 Jan"
    // drops "Tue,".
    if (virgule >= 0 && std::none_of(t.cbegin(), t.cbegin() + virgule, EstChiffre))
        t = t.mid(virgule + 1);
    qsizetype d = 0;
    // Anything before the first digit is dropped, which also removes a day name without a comma. A
    // value with no digit becomes empty and fails below.
    while (d < t.size() && !(t[d] >= u'0' && t[d] <= u'9'))
        ++d;
    t = t.mid(d);
    t.replace(u',', u' ');
    QStringList mots = t.split(u' ', Qt::SkipEmptyParts);

    // A zone glued to the time ("12:34:56+0100").
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const QString &m = mots[i];
        if (!m.contains(u':'))
            continue;
        const auto it = std::find_if(m.cbegin(), m.cend(), [](QChar c) { return c == u'+' || c == u'-'; });
        const qsizetype signe = it == m.cend() ? -1 : it - m.cbegin();
        // Only the first word with a colon is checked, and only a sign after its first character
        // splits it. For example, "12:34:56+0100" becomes "12:34:56" and "+0100".
        if (signe > 0) {
            mots.insert(i + 1, m.mid(signe));
            mots[i] = m.left(signe);
        }
        break;
    }

    // At least a day, month, year and time are needed, and the day must have one or two digits.
    if (mots.size() < 4 || !QueDesChiffres(mots[0]) || mots[0].size() > 2)
        return DateRepli();
    int mois = -1;
    for (int j = 0; j < MoisTexte.size() && j < MoisNbreT.size(); ++j) {
        // The first month name that prefixes the word wins, ignoring case, so "January" matches
        // "Jan". A number in MoisNbreT that cannot be read gives 0 and fails.
        if (!MoisTexte[j].isEmpty() && mots[1].startsWith(MoisTexte[j], Qt::CaseInsensitive)) {
            mois = MoisNbreT[j].toInt();
            break;
        }
    }
    if (mois < 1)
        return DateRepli();

    // Year and time, in either order after the month; the rest is the zone.
    qsizetype iAn = -1, iHeure = -1;
    // Scanning from the third word, the first word with a colon is taken as the time and the first
    // all-digit word as the year; any other word stops the scan. For example, "1 Jan 12:00 2024
    // GMT" is read.
    for (qsizetype i = 2; i < mots.size() && (iAn < 0 || iHeure < 0); ++i) {
        if (iHeure < 0 && mots[i].contains(u':'))
            iHeure = i;
        else if (iAn < 0 && QueDesChiffres(mots[i]))
            iAn = i;
        else
            break;
    }
    if (iAn < 0 || iHeure < 0)
        return DateRepli();

    const QString &an = mots[iAn];
    int annee = an.toInt();
    // "24" gives 2024, "99" gives 1999 and "124" gives 2024; a year of five or more digits fails.
    if (an.size() == 2)
        annee += annee < 50 ? 2000 : 1900;
    else if (an.size() == 3)
        annee += 1900;
    else if (an.size() != 4)
        return DateRepli();

    int h = 0, mn = 0, secondes = 0;
    if (!LitHeure(mots[iHeure], &h, &mn, &secondes))
        return DateRepli();
    if (secondes < 0)
        secondes = 0;
    if (secondes == 60)
        secondes = 59; // a leap second
    const QDate jour(annee, mois, mots[0].toInt());
    const QTime heure(h, mn, secondes);
    // An impossible day, such as 31 Feb, or an impossible time, such as 24:00, gives the fallback
    // date.
    if (!jour.isValid() || !heure.isValid())
        return DateRepli();

    // The zone is made of all the words after the later of the year and the time.
    const QString zone = mots.mid(qMax(iAn, iHeure) + 1).join(u' ');
    double decalage = 0.0;
    if (!ZoneNumerique(zone, &decalage)) {
        bool trouve = false;
        for (qsizetype r = 0; r < zones.DecHorTexte.size() && r < zones.DecHorNbre.size() && !trouve; ++r) {
            const QString &nom = zones.DecHorTexte[r];
            // The first row, in file order, whose name IndexCi finds in the zone text gives the
            // offset.
            if (!nom.trimmed().isEmpty() && !zone.isEmpty() && IndexCi(zone, nom) >= 0) {
                decalage = zones.DecHorNbre[r];
                trouve = true;
            }
        }
        // Only a comment may name the zone ("12:00:00 (CET)").
        for (qsizetype r = 0; zone.isEmpty() && r < zones.DecHorTexte.size() && r < zones.DecHorNbre.size() && !trouve;
             ++r) {
            // The comparison uses EgalCi, and a comment must match the whole trimmed name.
            for (const QString &c : commentaires) {
                if (EgalCi(c, zones.DecHorTexte[r].trimmed()) && !c.isEmpty()) {
                    decalage = zones.DecHorNbre[r];
                    trouve = true;
                    break;
                }
            }
        }
    }

    // The offset is in hours ahead of GMT and is subtracted. For example, 12:00 with "+0100"
    // becomes 11:00 UTC.
    const QDateTime gmt = QDateTime(jour, heure, Qt::UTC).addSecs(-qRound64(decalage * 3600.0));
    return gmt.toLocalTime();
}

QString PremierNonChiffre(const QString &texte)
{
    for (QChar c : texte) {
        // Only ASCII 0 to 9 count as digits here.
        if (c < u'0' || c > u'9')
            return QString(c);
    }
    return QString();
}

namespace {

QString DeuxChiffres(const QString &texte, const QString &sep)
{
    // With no separator, the text is returned unchanged.
    if (sep.isEmpty())
        return texte;
    // Every part between separators of fewer than two units gets a '0' before it.
    QString r;
    r.reserve(texte.size() + 4);
    qsizetype debut = 0;
    for (;;) {
        const qsizetype f = texte.indexOf(sep, debut);
        const QStringView partie = QStringView(texte).mid(debut, (f < 0 ? texte.size() : f) - debut);
        // With "/", "1/2/24" becomes "01/02/24"; an empty part also gets a '0'.
        if (partie.size() < 2)
            r += u'0';
        r += partie;
        if (f < 0)
            break;
        r += sep;
        debut = f + sep.size();
    }
    return r;
}

} // namespace

QString Date_ft(const QDateTime &date, bool longue, bool heure, const QString &ShortDateSep,
                const QString &ShortTimeSep, const QLocale &locale)
{
    if (longue) {
        // The long forms use the locale's text as it is, so the separators are not used.
        QString t = locale.toString(date.date(), QLocale::LongFormat);
        if (heure)
            t += QStringLiteral("   ") + locale.toString(date, locale.timeFormat(QLocale::LongFormat));
        return t;
    }
    QString t = DeuxChiffres(locale.toString(date.date(), QLocale::ShortFormat), ShortDateSep);
    if (heure)
        t += QStringLiteral("   ") +
             DeuxChiffres(locale.toString(date, locale.timeFormat(QLocale::ShortFormat)), ShortTimeSep);
    return t;
}

double DecalageGMT(const QDateTime &date)
{
    // The offset in seconds becomes hours; for example, 19800 gives 5.5.
    return date.offsetFromUtc() / 3600.0;
}

} // namespace textcodec
