#include "util/TexteAffiche.h"

#include <algorithm>

namespace TexteAffiche {

namespace {

// A cut at `n` moved back one unit where it would split a surrogate pair.
qsizetype Borne(QStringView t, qsizetype n)
{
    if (n > 0 && n < t.size() && t.at(n - 1).isHighSurrogate() && t.at(n).isLowSurrogate())
        return n - 1;
    return n;
}

} // namespace

QString Cellule(const QString &texte)
{
    if (texte.size() <= MaxCellule)
        return texte;
    return texte.left(Borne(texte, MaxCellule)) + Coupure;
}

Coupe::Coupe(QStringView texte, qsizetype maxLigne, qsizetype maxTexte, qsizetype maxLignes)
{
    const qsizetype n = texte.size();
    maxLigne = std::max<qsizetype>(1, maxLigne);
    maxTexte = std::max<qsizetype>(1, maxTexte);
    maxLignes = std::max<qsizetype>(1, maxLignes);
    if (n <= std::min(maxLigne, maxTexte) && (maxLignes > n || !texte.contains(u'\n'))) {
        m_texte = texte.toString();
        if (n > 0)
            m_morceaux.push_back({0, 0, n});
        return;
    }
    m_texte.reserve(std::min(n, maxTexte) + 16);
    qsizetype debut = 0; // where the piece being kept starts in the text
    auto garder = [&](qsizetype fin) {
        if (fin > debut) {
            m_morceaux.push_back({debut, m_texte.size(), fin - debut});
            m_texte += texte.mid(debut, fin - debut);
        }
    };
    qsizetype i = 0;
    qsizetype lignes = 0;
    while (i < n) {
        if (lignes++ == maxLignes) {
            // As many lines shown as may be.
            garder(i);
            m_texte += Coupure;
            m_coupee = true;
            return;
        }
        const qsizetype lf = texte.indexOf(u'\n', i);
        const qsizetype suite = lf < 0 ? n : lf + 1;
        const qsizetype contenu = (lf > i && texte.at(lf - 1) == u'\r') ? lf - 1 : (lf < 0 ? n : lf);
        const qsizetype budget = maxTexte - (m_texte.size() + (i - debut));
        if (contenu - i > maxLigne && maxLigne <= budget) {
            // A line too long: its start, the mark, then its line end.
            garder(Borne(texte, i + maxLigne));
            m_texte += Coupure;
            m_coupee = true;
            debut = contenu;
            i = suite;
        } else if (suite - i > budget) {
            // The text shown so far is as long as it may be.
            garder(Borne(texte, i + std::clamp<qsizetype>(budget, 0, contenu - i)));
            m_texte += Coupure;
            m_coupee = true;
            return;
        } else {
            i = suite;
        }
    }
    garder(n);
}

qsizetype Coupe::Debut(qsizetype pos) const
{
    const auto m = std::upper_bound(m_morceaux.begin(), m_morceaux.end(), pos,
                                    [](qsizetype p, const Morceau &x) { return p < x.source + x.longueur; });
    if (m == m_morceaux.end())
        return m_texte.size();
    return pos <= m->source ? m->affiche : m->affiche + (pos - m->source);
}

qsizetype Coupe::Fin(qsizetype pos) const
{
    // The last piece that starts before `pos`.
    auto m = std::lower_bound(m_morceaux.begin(), m_morceaux.end(), pos,
                              [](const Morceau &x, qsizetype p) { return x.source < p; });
    if (m == m_morceaux.begin())
        return 0;
    --m;
    return m->affiche + std::min(pos - m->source, m->longueur);
}

} // namespace TexteAffiche
