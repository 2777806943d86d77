#pragma once

#include "textcodec/TextEncod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Transfer decoding of bodies and decoding of header values, done on bytes,
// before any charset conversion: a code stands for a byte of its own charset.
namespace textcodec {

// Quoted-printable body decoding: "=XX" (either letter case) gives the byte,
// "=" at a line end is a soft line break, blanks at the end of a line are
// dropped; an "=" that starts no code stays as it is.
QByteArray DecodeQuotedPrintable(QByteArrayView corps);

// Base64 body decoding: characters outside the alphabet (line ends, blanks)
// are skipped, missing padding is accepted, decoding stops at the padding.
QByteArray DecodeBase64(QByteArrayView corps);

// A raw header value (as received, possibly folded) turned into text:
// folding line ends removed, every encoded word ("=?charset?B?...?=" or
// "=?charset?Q?...?=", an RFC 2231 language after the charset allowed)
// decoded in its own charset, "_" in a Q word a blank, the white space
// between two encoded words dropped, and adjacent words of one charset
// joined as bytes before conversion (a character split across two words
// comes out whole). A charset that names no row of `encodFich`, or a row
// without converter, is read as ISO Latin 1. Text outside encoded words is
// read as UTF-8 when it is valid UTF-8, else as ISO Latin 1.
QString DecodeMotsCodes(const QList<TextEncod> &encodFich, QByteArrayView valeurBrute);

// The value of a header with folding removed (CR LF or LF before a blank or
// TAB dropped; any other line end ends the value).
QByteArray DeplieEntete(QByteArrayView valeurBrute);

} // namespace textcodec
