// Localised texts with marks, text cleaning, search, dates and the build line.
#include "util/Fncts.h"
#include "util/Localisation.h"

#include "platform/UiServices.h"

#include <QStringDecoder>
#include <QSysInfo>

namespace Fncts {

namespace {

// The characters of a set, each as its own text (a character outside the
// basic plane is two code units and stays whole).
QStringList characters(const QString &set)
{
    QStringList out;
    for (qsizetype i = 0; i < set.size(); ++i) {
        if (set.at(i).isHighSurrogate() && i + 1 < set.size() && set.at(i + 1).isLowSurrogate()) {
            out << set.mid(i, 2);
            ++i;
        } else {
            out << QString(set.at(i));
        }
    }
    return out;
}

// The first `count` characters of `text`, counting a surrogate pair as one.
QString leftCharacters(const QString &text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype seen = 0; seen < count && units < text.size(); ++seen) {
        if (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate())
            units += 2;
        else
            units += 1;
    }
    return text.left(units);
}

} // namespace

QString FracTexte(const QString &text, qint16 n)
{
    const QStringList pieces = text.split(Localisation::MarqueFrac.toString());
    if (n >= 1 && n <= pieces.size())
        return pieces.at(n - 1);
    platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = %1\n \n%2")
                                    .arg(n)
                                    .arg(text));
    return QString();
}

QString FracJoindre(const QString &text, const QStringList &values)
{
    // As a caller composes it by hand: every piece the values call for is
    // read, so a piece missing from a translation costs one report.
    QString out;
    for (qsizetype i = 0; i <= values.size(); ++i) {
        out += FracTexte(text, qint16(qMin<qsizetype>(i + 1, 32767)));
        if (i < values.size())
            out += values.at(i);
    }
    return out;
}

QString PurgeTexte(const QString &text, qint16 maxLength, const QString &remove, const QString &collapse,
                   bool trim, bool deleteLineEnds)
{
    QString out = text;
    if (deleteLineEnds) {
        out.remove(QStringLiteral("\r\n"));
        out.remove(QLatin1Char('\r'));
        out.remove(QLatin1Char('\n'));
    }
    for (const QString &c : characters(collapse)) {
        const QString pair = c + c;
        while (out.contains(pair, Qt::CaseInsensitive))
            out.replace(pair, c, Qt::CaseInsensitive);
        if (trim) {
            if (out.startsWith(c, Qt::CaseInsensitive))
                out.remove(0, c.size());
            if (out.endsWith(c, Qt::CaseInsensitive))
                out.chop(c.size());
        }
    }
    out.remove(QChar(0));
    for (const QString &c : characters(remove))
        out.remove(c, Qt::CaseInsensitive);
    if (maxLength > 0)
        out = leftCharacters(out, maxLength);
    return out;
}

qint16 InStrDG(qint16 first, const QString &text, qint16 last, const QString &sub, qint16 n, bool fromRight)
{
    // Positions count characters: work on code points.
    const QList<uint> t = text.toUcs4();
    const QList<uint> s = sub.toUcs4();
    const qsizetype length = t.size();
    qsizetype from = qMax<qsizetype>(first, 1);
    const qsizetype to = qMin<qsizetype>(last, length);
    if (last < from || n < 1 || t.isEmpty() || s.isEmpty())
        return 0;
    const qsizetype len = s.size();
    // Starts (1-based) of every occurrence lying within from..to, overlaps included.
    QList<qsizetype> starts;
    for (qsizetype p = from; p + len - 1 <= to; ++p) {
        bool match = true;
        for (qsizetype k = 0; k < len && match; ++k)
            match = t.at(p - 1 + k) == s.at(k);
        if (match)
            starts << p;
    }
    if (starts.size() < n)
        return 0;
    if (!fromRight)
        return qint16(starts.at(n - 1));
    const qsizetype start = starts.at(starts.size() - n);
    return qint16(length - start - len + 2);
}

QDateTime MemeDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // A value of its own (same calendar date, time zone and whole seconds).
    QDateTime copy = date;
    const QTime time = date.time();
    copy.setTime(QTime(time.hour(), time.minute(), time.second()));
    return copy;
}

QString TypeCompil()
{
#if defined(__clang__)
    const QString tool = QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    const QString tool = QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#else
    const QString tool = QStringLiteral("C++");
#endif
    return QStringLiteral("Linux %1-bit (%2)").arg(QSysInfo::WordSize).arg(tool.trimmed());
}

QList<QByteArrayView> LignesDe(QByteArrayView octets, FinsDeLigne fins)
{
    QList<QByteArrayView> lignes;
    const qsizetype n = octets.size();
    qsizetype debut = 0;
    if (fins == FinsDeLigne::LF) {
        for (qsizetype fin; (fin = octets.indexOf('\n', debut)) >= 0; debut = fin + 1)
            lignes.append(octets.sliced(debut, fin - debut));
        lignes.append(octets.sliced(debut));
        return lignes;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char c = octets[i];
        if (c != '\r' && c != '\n')
            continue;
        lignes.append(octets.sliced(debut, i - debut));
        if (c == '\r' && i + 1 < n && octets[i + 1] == '\n')
            ++i;
        debut = i + 1;
    }
    if (debut < n)
        lignes.append(octets.sliced(debut)); // a last line without its line end
    return lignes;
}

QList<LigneLue> LireLignes(QByteArrayView octets, FinsDeLigne fins)
{
    QList<LigneLue> lues;
    for (const QByteArrayView ligne : LignesDe(octets, fins)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        LigneLue l;
        l.Texte = utf8(ligne);
        if (utf8.hasError()) {
            l.Texte = QString::fromLatin1(ligne);
            l.Latin1 = true;
            l.Octets = ligne.toByteArray();
        }
        lues.append(std::move(l));
    }
    return lues;
}

} // namespace Fncts
