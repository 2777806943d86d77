#include "classify/RechercheMots.h"

#include <QChar>

#include <algorithm>

namespace classif {

namespace {

inline char16_t PlierUnite(char16_t u)
{
    return QChar::isSurrogate(u) ? u : char16_t(QChar::toCaseFolded(char32_t(u)));
}

// Calls f(unit) for every folded unit of the text. A surrogate pair is folded
// as one code point; simple folding keeps a code point in its plane, so the
// number of units never changes.
template <typename F>
inline void PourUnitesPliees(QStringView t, F &&f)
{
    const qsizetype n = t.size();
    const char16_t *p = t.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (Q_LIKELY(!QChar::isSurrogate(u))) {
            f(char16_t(QChar::toCaseFolded(char32_t(u))), i);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t cp = QChar::toCaseFolded(QChar::surrogateToUcs4(u, p[i + 1]));
            f(QChar::highSurrogate(cp), i);
            ++i;
            f(QChar::lowSurrogate(cp), i);
        } else {
            f(u, i);
        }
    }
}

} // namespace

bool EntreeVide(QStringView entree)
{
    for (QChar c : entree)
        if (!c.isSpace())
            return false;
    return true;
}

QString Plier(QStringView texte)
{
    QString r(texte.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(r.data());
    PourUnitesPliees(texte, [out](char16_t u, qsizetype i) { out[i] = u; });
    return r;
}

qint16 EtatDirect(QStringView texte, const QStringList &bloquer, const QStringList &passer)
{
    for (const QString &e : passer)
        if (!EntreeVide(e) && texte.indexOf(e, 0, Qt::CaseInsensitive) >= 0)
            return 2;
    for (const QString &e : bloquer)
        if (!EntreeVide(e) && texte.indexOf(e, 0, Qt::CaseInsensitive) >= 0)
            return 0;
    return 1;
}

AutomateMots::AutomateMots()
{
    Construire({}, {});
}

std::int32_t AutomateMots::Fils(std::int32_t n, std::uint16_t k) const
{
    for (std::int32_t c = m_premierFils[n]; c >= 0; c = m_frere[c])
        if (m_classeArete[c] == k)
            return c;
    return -1;
}

std::int32_t AutomateMots::Decoder(std::int32_t v) const
{
    return v >= 0 ? m_noeudDeRang[std::size_t(std::uint32_t(v) >> 2) / std::size_t(m_nbClasses)] : ~v;
}

// The node after `n` on class k.
std::int32_t AutomateMots::PasNoeud(std::int32_t n, std::uint16_t k) const
{
    if (k == 0)
        return 0;
    for (;;) {
        if (m_rang[n] < m_nbDenses)
            return Decoder(m_delta[std::size_t(m_rang[n]) * std::size_t(m_nbClasses) + k]);
        const std::int32_t c = Fils(n, k);
        if (c >= 0)
            return c;
        n = m_echec[n]; // strictly shallower: ends at a node with a row, the root at worst
    }
}

void AutomateMots::Construire(const QStringList &bloquer, const QStringList &passer)
{
    m_nbBloquer = int(bloquer.size());
    m_nbPasser = int(passer.size());
    const int nbIds = m_nbBloquer + m_nbPasser;
    m_longueur.assign(std::size_t(nbIds), 0);
    m_idSuivant.assign(std::size_t(nbIds), -1);

    // Folded entries and the alphabet they use.
    std::vector<QString> plies(static_cast<std::size_t>(nbIds));
    std::vector<std::uint16_t> classeDe(65536, 0);
    m_nbClasses = 1;
    m_longueurMax = 1;
    std::size_t total = 1;
    for (int id = 0; id < nbIds; ++id) {
        const QString &e = id < m_nbBloquer ? bloquer.at(id) : passer.at(id - m_nbBloquer);
        m_longueur[id] = e.size();
        if (EntreeVide(e))
            continue;
        plies[id] = Plier(e);
        total += std::size_t(e.size());
        m_longueurMax = std::max(m_longueurMax, e.size());
        for (QChar c : std::as_const(plies[id])) {
            std::uint16_t &k = classeDe[c.unicode()];
            if (k == 0 && m_nbClasses < 65535)
                k = std::uint16_t(m_nbClasses++);
        }
    }
    // Every raw unit maps to the class of its folded form, so the scan folds
    // while it reads.
    m_classe.resize(65536);
    for (std::uint32_t u = 0; u < 65536; ++u)
        m_classe[u] = classeDe[PlierUnite(char16_t(u))];

    // Trie.
    m_premierFils.assign(1, -1);
    m_frere.assign(1, -1);
    m_classeArete.assign(1, 0);
    m_premierId.assign(1, -1);
    for (auto *v : {&m_premierFils, &m_frere, &m_premierId})
        v->reserve(total);
    m_classeArete.reserve(total);
    m_nbNoeuds = 1;
    // The root's children by class: with a large alphabet the root has
    // thousands of them, too many to walk for every entry.
    std::vector<std::int32_t> filsRacine(std::size_t(m_nbClasses), -1);
    for (int id = 0; id < nbIds; ++id) {
        if (plies[id].isEmpty())
            continue;
        std::int32_t n = 0;
        for (QChar c : std::as_const(plies[id])) {
            const std::uint16_t k = classeDe[c.unicode()];
            std::int32_t f = n == 0 ? filsRacine[k] : Fils(n, k);
            if (f < 0) {
                if (n == 0)
                    filsRacine[k] = m_nbNoeuds;
                f = m_nbNoeuds++;
                m_premierFils.push_back(-1);
                m_frere.push_back(m_premierFils[n]);
                m_classeArete.push_back(k);
                m_premierId.push_back(-1);
                m_premierFils[n] = f;
            }
            n = f;
        }
        m_idSuivant[id] = m_premierId[n];
        m_premierId[n] = id;
    }

    // Breadth first: failure and dictionary links, flags gathered along the
    // failure chain, ranks, and the rows of the nodes nearest the root. The
    // table is kept to about 1 MB so that it stays in cache.
    const std::size_t K = std::size_t(m_nbClasses);
    constexpr std::size_t BudgetTable = std::size_t(256) << 10; // entries
    m_nbDenses = std::int32_t(std::clamp<std::size_t>(BudgetTable / K, 1, std::size_t(m_nbNoeuds)));
    m_echec.assign(std::size_t(m_nbNoeuds), 0);
    m_dict.assign(std::size_t(m_nbNoeuds), -1);
    m_drap.assign(std::size_t(m_nbNoeuds), 0);
    m_rang.assign(std::size_t(m_nbNoeuds), 0);
    m_noeudDeRang.assign(std::size_t(m_nbNoeuds), 0);
    m_delta.assign(std::size_t(m_nbDenses) * K, 0);
    auto propres = [this](std::int32_t n) {
        std::uint8_t d = 0;
        for (int id = m_premierId[n]; id >= 0; id = m_idSuivant[id])
            d |= id < m_nbBloquer ? 1 : 2;
        return d;
    };
    auto code = [&](std::int32_t f) {
        return m_rang[f] < m_nbDenses ? std::int32_t(((std::size_t(m_rang[f]) * K) << 2) | m_drap[f]) : ~f;
    };
    std::vector<std::int32_t> file;
    file.reserve(std::size_t(m_nbNoeuds));
    file.push_back(0);
    for (std::size_t tete = 0; tete < file.size(); ++tete) {
        const std::int32_t s = file[tete];
        for (std::int32_t c = m_premierFils[s]; c >= 0; c = m_frere[c]) {
            const std::int32_t e = s == 0 ? 0 : PasNoeud(m_echec[s], m_classeArete[c]);
            m_echec[c] = e;
            m_drap[c] = std::uint8_t(propres(c) | m_drap[e]);
            m_dict[c] = m_premierId[e] >= 0 ? e : m_dict[e];
            m_rang[c] = std::int32_t(file.size());
            m_noeudDeRang[file.size()] = c;
            file.push_back(c);
        }
        if (m_rang[s] < m_nbDenses) {
            std::int32_t *ligne = &m_delta[std::size_t(m_rang[s]) * K];
            if (s != 0) {
                // Where this node has no child, it goes where its failure
                // node goes. That node is shallower, so its rank is lower:
                // it has its row, and the row is complete.
                const std::int32_t *ligneEchec = &m_delta[std::size_t(m_rang[m_echec[s]]) * K];
                std::copy(ligneEchec, ligneEchec + K, ligne);
            }
            for (std::int32_t c = m_premierFils[s]; c >= 0; c = m_frere[c])
                ligne[m_classeArete[c]] = code(c);
        }
    }
}

// Walks p[i, fin) from node n, gathering flags in acc, and calls
// sortie(node, position) after every unit that ends an entry (at its node
// or at a suffix); stops early once acc holds one of the flags of Arret.
template <std::uint32_t Arret, typename F>
void AutomateMots::Marcher(const char16_t *p, qsizetype i, qsizetype fin, std::int32_t &n, std::uint32_t &acc,
                           F &&sortie) const
{
    const std::size_t K = std::size_t(m_nbClasses);
    const std::int32_t *delta = m_delta.data();
    const std::uint16_t *classe = m_classe.data();
    while (i < fin && !(acc & Arret)) {
        if (m_rang[n] < m_nbDenses && !QChar::isSurrogate(p[i])) {
            // The fast path: one table load per unit, the flags riding in
            // the low bits of what it loads; the node itself is worked out
            // only where they say an entry ends, or where the stretch ends.
            std::uint32_t o = std::uint32_t((std::size_t(m_rang[n]) * K) << 2);
            bool sorti = false; // reached a node without a row
            for (; i < fin; ++i) {
                const char16_t u = p[i];
                if (Q_UNLIKELY(QChar::isSurrogate(u)))
                    break;
                const std::int32_t v = delta[(o >> 2) + classe[u]];
                if (Q_UNLIKELY(v < 0)) {
                    n = ~v;
                    acc |= m_drap[n];
                    if (m_drap[n])
                        sortie(n, i);
                    sorti = true;
                    ++i;
                    break;
                }
                o = std::uint32_t(v);
                acc |= o;
                if (Q_UNLIKELY(o & 3))
                    sortie(m_noeudDeRang[(o >> 2) / K], i);
                if (acc & Arret) {
                    ++i;
                    break;
                }
            }
            if (!sorti)
                n = m_noeudDeRang[(o >> 2) / K];
            continue;
        }
        // A node without a row, or a surrogate: one character the general way.
        const char16_t u = p[i];
        if (QChar::isHighSurrogate(u) && i + 1 < fin && QChar::isLowSurrogate(p[i + 1])) {
            // A pair is folded as one code point.
            const char32_t cp = QChar::toCaseFolded(QChar::surrogateToUcs4(u, p[i + 1]));
            n = PasNoeud(n, classe[QChar::highSurrogate(cp)]);
            acc |= m_drap[n];
            if (m_drap[n])
                sortie(n, i);
            ++i;
            n = PasNoeud(n, classe[QChar::lowSurrogate(cp)]);
        } else {
            n = PasNoeud(n, classe[u]);
        }
        acc |= m_drap[n];
        if (m_drap[n])
            sortie(n, i);
        ++i;
    }
}

void AutomateMots::Avancer(const char16_t *p, qsizetype i, qsizetype fin, std::int32_t &n, std::uint32_t &acc) const
{
    Marcher<2>(p, i, fin, n, acc, [](std::int32_t, qsizetype) {});
}

void AutomateMots::Lecteur::Lire(QStringView piece)
{
    const AutomateMots &a = m_a;
    if (m_drap & 2)
        return;
    const char16_t *p = piece.utf16();
    const qsizetype lg = piece.size();
    std::uint32_t acc = m_drap;
    // A long piece is read as two halves at once: each step of a walk waits
    // for the table load of the step before, and a second, independent walk
    // fills that wait. The second half starts from the root early enough
    // (the longest entry's length) to find every entry that ends in it, and
    // so also ends in the state one walk would have reached.
    const qsizetype recouvrement = a.m_longueurMax;
    if (lg < 2 * (recouvrement + 256) || !(a.m_rang[m_s] < a.m_nbDenses)) {
        a.Avancer(p, 0, lg, m_s, acc);
        m_drap = std::uint8_t(acc & 3);
        return;
    }
    const qsizetype mi = lg / 2;
    const qsizetype debutB = mi - recouvrement;
    const std::size_t K = std::size_t(a.m_nbClasses);
    const std::int32_t *delta = a.m_delta.data();
    const std::uint16_t *classe = a.m_classe.data();
    std::uint32_t oA = std::uint32_t((std::size_t(a.m_rang[m_s]) * K) << 2);
    std::uint32_t oB = 0; // the root
    qsizetype i = 0;
    for (; i < mi; ++i) {
        const char16_t uA = p[i];
        const char16_t uB = p[debutB + i];
        if (Q_UNLIKELY(QChar::isSurrogate(uA) || QChar::isSurrogate(uB)))
            break;
        const std::int32_t vA = delta[(oA >> 2) + classe[uA]];
        const std::int32_t vB = delta[(oB >> 2) + classe[uB]];
        if (Q_UNLIKELY((vA | vB) < 0))
            break; // a node without a row: the plain walks take over from here
        oA = std::uint32_t(vA);
        oB = std::uint32_t(vB);
        acc |= oA | oB;
        if (acc & 2)
            break;
    }
    std::int32_t nA = a.m_noeudDeRang[(oA >> 2) / K];
    std::int32_t nB = a.m_noeudDeRang[(oB >> 2) / K];
    a.Avancer(p, i, mi, nA, acc);
    a.Avancer(p, debutB + i, lg, nB, acc);
    m_s = nB;
    m_drap = std::uint8_t(acc & 3);
}

void AutomateMots::Occurrences(QStringView texte,
                               const std::function<void(int id, qsizetype debut)> &trouve) const
{
    std::int32_t n = 0;
    std::uint32_t acc = 0;
    Marcher<0>(texte.utf16(), 0, texte.size(), n, acc, [&](std::int32_t nd, qsizetype fin) {
        for (std::int32_t t = m_premierId[nd] >= 0 ? nd : m_dict[nd]; t > 0; t = m_dict[t])
            for (int id = m_premierId[t]; id >= 0; id = m_idSuivant[id])
                trouve(id, fin + 1 - m_longueur[id]);
    });
}

} // namespace classif
