/*
 * Case-blind search, replace-all and lower-casing over UTF-16 text, where only ASCII A–Z are
 * folded. IndexCi finds one match, RemplaceToutCi calls it repeatedly from just past each match,
 * and PlieTexte folds a whole text.
 */
#include "textcodec/TexteCi.h"

namespace textcodec {

qsizetype IndexCi(QStringView texte, QStringView motif, qsizetype depuis)
{
    if (depuis < 0)
        depuis = 0;
    if (motif.isEmpty())
        return depuis <= texte.size() ? depuis : -1;
    // Last position where the motif still fits; it is negative when the motif is longer than the
    // text, so neither loop runs and the result is -1.
    const qsizetype fin = texte.size() - motif.size();
    const char16_t premier = PlieAscii(motif[0].unicode());
    const char16_t *d = reinterpret_cast<const char16_t *>(texte.data());
    auto ici = [&](qsizetype i) {
        qsizetype k = 1;
        // Unit 0 was already matched by the caller, so the comparison starts at unit 1.
        while (k < motif.size() && PlieAscii(d[i + k]) == PlieAscii(motif[k].unicode()))
            ++k;
        return k == motif.size();
    };
    if (premier < u'a' || premier > u'z') {
        // A first unit that is no letter matches only itself: the library's
        // vectorised search finds the candidates.
        for (qsizetype i = depuis; i <= fin; ++i) {
            i = texte.indexOf(QChar(premier), i);
            if (i < 0 || i > fin)
                return -1;
            if (ici(i))
                return i;
        }
        return -1;
    }
    // A letter may stand in either case, so every unit is folded and compared.
    for (qsizetype i = depuis; i <= fin; ++i) {
        if (PlieAscii(d[i]) == premier && ici(i))
            return i;
    }
    return -1;
}

QString RemplaceToutCi(QStringView texte, QStringView motif, QStringView par)
{
    if (motif.isEmpty())
        return texte.toString();
    qsizetype pos = IndexCi(texte, motif, 0);
    if (pos < 0)
        return texte.toString();
    QString res;
    res.reserve(texte.size());
    qsizetype debut = 0;
    while (pos >= 0) {
        res.append(texte.mid(debut, pos - debut));
        res.append(par);
        // The search resumes after the replaced text: in "aaa" with motif "aa", only the first
        // "aa" is replaced.
        debut = pos + motif.size();
        pos = IndexCi(texte, motif, debut);
    }
    res.append(texte.mid(debut));
    return res;
}

QString PlieTexte(QStringView texte)
{
    // Left uninitialised because the loop writes every unit.
    QString res(texte.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(res.data());
    for (qsizetype i = 0; i < texte.size(); ++i)
        d[i] = PlieAscii(texte[i].unicode());
    return res;
}

} // namespace textcodec
