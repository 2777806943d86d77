#pragma once

#include "textcodec/TextEncod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The encoding list and the conversions through it; charset detection.
namespace textcodec {

// Row of ISO Latin 1, the fallback charset of every decoder.
inline constexpr qint16 RangLatin1 = 25;
// Number of rows of the list.
inline constexpr qint16 NbEncodages = 106;

// The 106 rows in their fixed order (CreerTabEncod). Each row is tied to a
// converter found on this system (ICU through Qt, else glibc iconv) or marked
// as having none.
QList<TextEncod> EncodingList();
inline QList<TextEncod> CreerTabEncod() { return EncodingList(); }

// Bytes in the row's character set turned into text. A row without a
// converter is read as ISO Latin 1. Bytes that do not form a character give
// U+FFFD.
QString DecodeOctets(const TextEncod &encod, QByteArrayView octets);

// Bytes in the charset a message names: through the list's row that names
// it; a charset the list does not name but this system converts (Shift_JIS,
// Big5, GB18030, …) through that converter; ISO Latin 1 otherwise. The list
// itself is not changed.
QString DecodeCharset(const QList<TextEncod> &encodFich, QStringView charset, QByteArrayView octets);

// Text written in the row's character set. Fails with a clear message (in
// `erreur`) when the row has no converter on this system, rather than write
// bytes of another set. Characters the set lacks are written as its
// substitution character; `perte` tells whether that happened.
bool EncodeTexte(const TextEncod &encod, QStringView texte, QByteArray *octets, QString *erreur,
                 bool *perte = nullptr);

// Row whose names (internet name or alias) equal `charset` whole, letter
// case ignored; the lowest such row; -1 when none.
qint16 RangDuCharset(const QList<TextEncod> &encodFich, QStringView charset);

// The charset named in a header value or name window (CherchEncod2): the
// charset of the text's first encoded word when it has one, else the whole
// leading token of the text (up to ";", a quote, a blank or the line end).
// Row 25 when that names no row.
qint16 CherchEncod2(const QList<TextEncod> &encodFich, QStringView texte);

// The charset of the HTML part (html true) or of the plain-text part of a
// message, from its source (ChercheEncod); `fallback` is searched when the
// source gives no "charset=" for that part. Row 25 when nothing is found.
qint16 ChercheEncod(const QList<TextEncod> &encodFich, bool html, QStringView source, QStringView fallback);

// The text without the openings ("=?", charset, "?", one letter, "?") of its
// encoded words (NettoieIso).
QString NettoieIso(QStringView texte);

} // namespace textcodec
