#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// E-mail dates: the zone table, parsing "Date: " values, display texts.
namespace textcodec {

// The zone table: names (file order) and their offsets in hours ahead of GMT.
struct TableDecHor {
    QStringList DecHorTexte;
    QList<double> DecHorNbre;
};

// Appends the rows of the zone file's text to the table (CreerTabDecHor):
// one row per non-empty line, the name before the first TAB, the offset
// after it (a decimal comma accepted; a field that is no number reads 0).
void CreerTabDecHor(const QString &texte, TableDecHor &table);

// The month names "Jan" to "Dec" and their numbers "01" to "12".
QStringList MoisTexteDefaut();
QStringList MoisNbreTDefaut();

// 1600-01-01 12:00:00 local time: the date of a header that cannot be read.
QDateTime DateRepli();

// The moment a "Date: " value names, on the computer's clock (Date_fd).
// Day name, comments in parentheses and a missing seconds field are
// accepted; a two-digit year is 20xx below 50 and 19xx from 50 (a
// three-digit year counts from 1900); the zone is a numeric offset, a name
// of the zone table, or a comment that is such a name; no zone, or an
// unknown one, means GMT. The local offset is the one in force on that date.
// A value that names no valid day and time gives DateRepli().
QDateTime Date_fd(const QString &valeur, const QStringList &MoisTexte, const QStringList &MoisNbreT,
                  const TableDecHor &zones);

// Display text of a date (Date_ft): the locale's long forms, or its short
// forms with every numeric part at least two characters wide. The time
// follows the date after three blanks when `heure` is true.
QString Date_ft(const QDateTime &date, bool longue, bool heure, const QString &ShortDateSep,
                const QString &ShortTimeSep, const QLocale &locale = QLocale::system());

// The first character of a text that is not a digit 0 to 9, or empty (how
// ShortDateSep and ShortTimeSep are taken from the short forms).
QString PremierNonChiffre(const QString &texte);

// The computer's offset from GMT in hours at a date (OrdiGMTdec).
double DecalageGMT(const QDateTime &date);

} // namespace textcodec
