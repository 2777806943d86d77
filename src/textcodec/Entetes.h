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
// comes out whole). A charset that names no row of `encodFich` is read by
// the system's converter of that name, else as ISO Latin 1. Text outside encoded words is
// read as UTF-8 when it is valid UTF-8, else as ISO Latin 1.
QString DecodeMotsCodes(const QList<TextEncod> &encodFich, QByteArrayView valeurBrute);

// Where the encoded words of one value stand ("=?" charset "?" B or Q "?"
// text "?=", the charset without blank, quote or parenthesis, the text
// without line end). A search for a "?", a "?=" or a line end goes on from
// where the last one stopped when the words are asked for from left to
// right, so a value full of openings that never close is read once, not
// once per opening.
class LecteurMotsCodes
{
public:
    explicit LecteurMotsCodes(QByteArrayView valeur) : m_v(valeur) {}
    // The end (just after "?=") of the encoded word that starts at `i`, or
    // -1; `q1` gets the position of the "?" after its charset. Linear over a
    // value when `i` does not go back from one call to the next.
    qsizetype Fin(qsizetype i, qsizetype *q1 = nullptr);

private:
    // The first position at or after `depuis` where the search finds
    // something, remembered for the next search that starts at or after
    // the last one.
    struct Prochain {
        qsizetype depuis = -1, pos = -1;
    };
    template <typename Cherche>
    qsizetype Suivant(Prochain &p, qsizetype depuis, Cherche cherche);

    QByteArrayView m_v;
    Prochain m_interro, m_ferme, m_finLigne;
};

// The value of a header with folding removed (CR LF or LF before a blank or
// TAB dropped; any other line end ends the value).
QByteArray DeplieEntete(QByteArrayView valeurBrute);

} // namespace textcodec
