#pragma once

#include <QString>
#include <QStringView>

// Text matching that ignores letter case. Every marker, code and charset name
// these routines look for is ASCII, so only the ASCII letters are folded: a
// non-ASCII letter never matches an ASCII one by accident.
namespace textcodec {

inline char16_t PlieAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline bool EgalCi(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (PlieAscii(a[i].unicode()) != PlieAscii(b[i].unicode()))
            return false;
    }
    return true;
}

// True when `motif` stands at `pos` in `texte`, letter case ignored.
inline bool EstA(QStringView texte, qsizetype pos, QStringView motif)
{
    if (pos < 0 || pos + motif.size() > texte.size())
        return false;
    return EgalCi(texte.mid(pos, motif.size()), motif);
}

// 0-based position of the first `motif` at or after `depuis`, or -1.
// An empty motif is found at `depuis`.
qsizetype IndexCi(QStringView texte, QStringView motif, qsizetype depuis = 0);

// Every `motif` replaced by `par`, left to right, without looking again at
// text just inserted. An empty motif leaves the text as it is.
QString RemplaceToutCi(QStringView texte, QStringView motif, QStringView par);

// Lower-case copy (ASCII letters only).
QString PlieTexte(QStringView texte);

} // namespace textcodec
