#include "textcodec/Html.h"

#include "textcodec/TexteCi.h"

#include <QRandomGenerator>

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace textcodec {

namespace {

bool EstFinDeLigne(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// First CR or LF at or after `depuis`, or the text's length.
qsizetype FinDeLigne(QStringView t, qsizetype depuis)
{
    for (qsizetype i = depuis; i < t.size(); ++i) {
        if (EstFinDeLigne(t[i]))
            return i;
    }
    return t.size();
}

// `debut` at or after `depuis`; with `debutDeLigne` only where it begins a line.
qsizetype TrouveDebut(QStringView t, QStringView debut, qsizetype depuis, bool debutDeLigne)
{
    qsizetype pos = IndexCi(t, debut, depuis);
    while (debutDeLigne && pos > 0 && !EstFinDeLigne(t[pos - 1]))
        pos = IndexCi(t, debut, pos + 1);
    return pos;
}

} // namespace

QString EntreTetT(QStringView texte, QStringView debut, QStringView fin, bool uneLigne, qsizetype depart,
                  bool debutDeLigne)
{
    if (debut.isEmpty())
        return QString();
    const qsizetype n = texte.size();
    qsizetype pos = TrouveDebut(texte, debut, qMax<qsizetype>(0, depart - 1), debutDeLigne);
    while (pos >= 0) {
        const qsizetype h = pos + debut.size();
        const qsizetype limite = uneLigne ? FinDeLigne(texte, h) : n;
        qsizetype e = limite;
        if (!fin.isEmpty()) {
            // The end marker must begin at or before the limit.
            const qsizetype borne = qMin(n, limite + fin.size());
            e = IndexCi(texte.left(borne), fin, h);
        }
        if (e >= 0)
            return texte.mid(h, e - h).toString();
        if (!uneLigne)
            return QString();
        pos = TrouveDebut(texte, debut, limite + 1, debutDeLigne);
    }
    return QString();
}

namespace detail {

QString RemplTaTLitteral(QStringView texte, QStringView ouvre, QStringView ferme, bool uneLigne, qsizetype depart,
                         QStringView par)
{
    QString t = texte.toString();
    QString c = EntreTetT(t, ouvre, ferme, uneLigne, depart, false);
    while (true) {
        t = RemplaceToutCi(t, ouvre.toString() + c + ferme.toString(), par);
        const QString suivant = EntreTetT(t, ouvre, ferme, uneLigne, depart, false);
        if (EgalCi(suivant, c))
            return t;
        c = suivant;
    }
}

bool RemplTaTRapidePossible(QStringView ouvre, QStringView ferme, qsizetype depart, QStringView par)
{
    if (depart != 1 || ouvre.isEmpty() || ferme.isEmpty())
        return false;
    const QString o = PlieTexte(ouvre), f = PlieTexte(ferme), p = PlieTexte(par);
    // Openings and closings never overlap one another, so each one in the
    // text stands on its own.
    if (o.indexOf(o[0], 1) >= 0 || f.indexOf(f[0], 1) >= 0)
        return false;
    if (f.indexOf(o[0], 1) >= 0 || o.indexOf(f[0], 1) >= 0)
        return false;
    if (o[0] == f[0] && (o.startsWith(f) || f.startsWith(o)))
        return false;
    // A replacement can only make new markers by bringing text together.
    for (QChar c : p) {
        if (o.contains(c) || f.contains(c))
            return false;
    }
    for (QChar c : o + f) {
        if (EstFinDeLigne(c))
            return false;
    }
    return true;
}

} // namespace detail

namespace {

// A piece of the text: a run of text, an opening, a closing, the
// replacement, or an empty join mark.
enum Genre : quint8 { Texte, Ouvre, Ferme, Rempl, Jonction };
struct Piece {
    int debut = 0, lng = 0; // slice of the source (Texte, and Ouvre/Ferme not made across a join)
    int prec = -1, suiv = -1;
    int pos = 0;       // source position of the first character (Ouvre, Ferme)
    int propre = -1;   // Ouvre/Ferme made across a join: its characters in m_propres
    int cellule = -1;  // Ouvre: closing of its cell, -1 when no closing follows
    int cl = 0;        // Ouvre: length of its value
    quint32 version = 0;
    int fermePrec = -1, fermeSuiv = -1; // Ferme: the closings before and after it
    int liste = -1;    // Ferme: its cell's openings in m_listes, -1 while it has none
    quint64 h = 0;     // Ouvre: hash of its value
    Genre genre = Texte;
    bool vivant = true;
    bool coupure = false; // Ouvre: its value holds a line end
};

// RemplTaT in one pass over a list of pieces.
//
// The text is cut into openings, closings and runs of text. A "cell" is the
// text up to a closing; each opening's value runs from it to its cell's
// closing, so replacing a range removes the rest of a cell with its closing
// and joins what was before to the next cell. Openings are indexed by a hash
// of their value (letter case folded), so each round of the repeated
// replacement touches only the ranges it replaces (checked character for
// character) and the openings whose value changed. An empty replacement can
// join text into a new opening or closing; the few characters around each
// join are looked at for that.
class RemplaceurRapide
{
public:
    // The openings of one cell, in text order.
    using Liste = std::vector<int>;

    RemplaceurRapide(std::vector<Piece> &pieces, QStringView texte, QStringView ouvre, QStringView ferme,
                     bool uneLigne, QStringView par)
        : m_p(pieces), m_s(texte), m_o(ouvre), m_f(ferme), m_par(par), m_uneLigne(uneLigne),
          m_largeur(qMax(ouvre.size(), ferme.size())), m_budget(16 * qint64(texte.size()) + 100000)
    {
        m_base = 1000003 + QRandomGenerator::global()->bounded(1u << 30);
    }

    // The result, or nothing when the work went past its budget (a text
    // built to make the replacement rounds cost the square of its length);
    // the caller then replaces each range once.
    std::optional<QString> Executer();

private:
    struct Cle {
        quint64 h;
        qsizetype l;
        bool operator==(const Cle &a) const { return h == a.h && l == a.l; }
    };
    struct HacheCle {
        size_t operator()(const Cle &c) const { return size_t(c.h * 0x9E3779B97F4A7C15ull) ^ size_t(c.l); }
    };
    static constexpr quint64 k_mod = (quint64(1) << 61) - 1;

    static quint64 MulMod(quint64 a, quint64 b)
    {
        const unsigned __int128 p = (unsigned __int128)a * b;
        quint64 r = quint64(p & k_mod) + quint64(p >> 61);
        if (r >= k_mod)
            r -= k_mod;
        return r;
    }
    static quint64 AddMod(quint64 a, quint64 b)
    {
        quint64 r = a + b;
        if (r >= k_mod)
            r -= k_mod;
        return r;
    }

    QChar Car(const Piece &p, qsizetype k) const
    {
        switch (p.genre) {
        case Rempl:
            return m_par[k];
        case Ouvre:
        case Ferme:
            if (p.propre >= 0)
                return m_propres[size_t(p.propre)][k];
            [[fallthrough]];
        default:
            return m_s[p.debut + k];
        }
    }

    int Nouvelle(Genre g)
    {
        Piece p;
        p.genre = g;
        m_p.push_back(std::move(p));
        return int(m_p.size()) - 1;
    }
    void Lie(int a, int b)
    {
        if (a >= 0)
            m_p[a].suiv = b;
        if (b >= 0)
            m_p[b].prec = a;
    }
    // The openings of a cell, in text order (references stay valid).
    Liste &Ouvres(int cellule)
    {
        if (cellule < 0)
            return m_ouvresQueue;
        if (m_p[cellule].liste < 0) {
            m_p[cellule].liste = int(m_listes.size());
            m_listes.emplace_back();
        }
        return m_listes[size_t(m_p[cellule].liste)];
    }

    void Construire();
    int TrouveFront(int depart) const;
    QString Valeur(int o) const;
    bool ValeurEgale(int o, const QString &v) const;
    void Recle(int o);
    int Remplace(int m, std::vector<int> &aRecler);
    void TraiteJonction(int marque, std::vector<int> &aRecler);
    int Couper(int p, qsizetype k);
    int RecuLeDebut(int marque) const;
    // Counts `n` steps of work; true once the budget is spent.
    bool Travail(qint64 n) const
    {
        m_travail += n;
        return m_travail > m_budget;
    }

    std::vector<Piece> &m_p; // kept by the caller from one call to the next, so its memory is reused
    QStringView m_s, m_o, m_f, m_par;
    bool m_uneLigne;
    qsizetype m_largeur;
    qint64 m_budget;
    mutable qint64 m_travail = 0;
    quint64 m_base = 0;
    Liste m_ouvresQueue;
    std::deque<Liste> m_listes;
    std::vector<QString> m_propres;
    int m_dernierFerme = -1;
    std::unordered_map<Cle, std::vector<std::pair<int, quint32>>, HacheCle> m_index;
};

void RemplaceurRapide::Construire()
{
    const char16_t po = PlieAscii(m_o[0].unicode()), pf = PlieAscii(m_f[0].unicode());
    const qsizetype n = m_s.size();
    qsizetype marqueurs = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = PlieAscii(m_s[i].unicode());
        marqueurs += (c == po || c == pf) ? 1 : 0;
    }
    m_p.clear();
    // Room for every piece a run can make: a text run, a marker and a
    // replacement per marker, and the joins, without moving them again.
    m_p.reserve(size_t(4 * marqueurs + 16));
    const int tete = Nouvelle(Texte); // empty head, never removed
    int dernier = tete;
    qsizetype debutTexte = 0;
    auto ajoute = [&](int id) {
        Lie(dernier, id);
        dernier = id;
    };
    auto vide = [&](qsizetype jusque) {
        if (jusque > debutTexte) {
            const int t = Nouvelle(Texte);
            m_p[t].debut = int(debutTexte);
            m_p[t].lng = int(jusque - debutTexte);
            ajoute(t);
        }
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t c = PlieAscii(m_s[i].unicode());
        Genre g = Texte;
        qsizetype l = 0;
        if (c == po && EstA(m_s, i, m_o)) {
            g = Ouvre;
            l = m_o.size();
        } else if (c == pf && EstA(m_s, i, m_f)) {
            g = Ferme;
            l = m_f.size();
        }
        if (g == Texte) {
            ++i;
            continue;
        }
        vide(i);
        const int t = Nouvelle(g);
        m_p[t].debut = int(i);
        m_p[t].lng = int(l);
        m_p[t].pos = int(i);
        ajoute(t);
        if (g == Ferme) {
            m_p[t].fermePrec = m_dernierFerme;
            if (m_dernierFerme >= 0)
                m_p[m_dernierFerme].fermeSuiv = t;
            m_dernierFerme = t;
        }
        i += l;
        debutTexte = i;
    }
    vide(n);

    // Values of the openings, from the right. A cell is hashed from its end
    // back to its first opening only; cells without an opening are skipped.
    std::vector<int> ouvresParCellule; // by closing, counted from the right; last entry: the tail
    {
        int compte = 0;
        for (int id = dernier; id >= 0; id = m_p[id].prec) {
            if (m_p[id].genre == Ferme) {
                ouvresParCellule.push_back(compte);
                compte = 0;
            } else if (m_p[id].genre == Ouvre) {
                ++compte;
            }
        }
        ouvresParCellule.push_back(compte);
    }
    quint64 h = 0, puissance = 1;
    int l = 0;
    bool coupure = false;
    int cellule = -1;
    size_t rangCellule = 0;
    int restantes = ouvresParCellule[0];
    for (int id = dernier; id >= 0; id = m_p[id].prec) {
        Piece &p = m_p[id];
        if (p.genre == Ferme) {
            h = 0;
            puissance = 1;
            l = 0;
            coupure = false;
            cellule = id;
            restantes = ouvresParCellule[++rangCellule];
            continue;
        }
        if (restantes == 0)
            continue; // before the cell's first opening: not part of any value
        if (p.genre == Ouvre) {
            p.h = h;
            p.cl = l;
            p.coupure = coupure;
            p.cellule = cellule;
            Ouvres(cellule).push_back(id);
            if (--restantes == 0)
                continue;
        }
        for (qsizetype k = p.lng - 1; k >= 0; --k) {
            const QChar c = Car(p, k);
            h = AddMod(MulMod(PlieAscii(c.unicode()), puissance), h);
            puissance = MulMod(puissance, m_base);
            ++l;
            coupure = coupure || EstFinDeLigne(c);
        }
    }
    for (Liste &liste : m_listes)
        std::reverse(liste.begin(), liste.end());
    std::reverse(m_ouvresQueue.begin(), m_ouvresQueue.end());
    for (size_t id = 0; id < m_p.size(); ++id) {
        const Piece &p = m_p[id];
        if (p.genre == Ouvre && p.cellule >= 0)
            m_index[Cle{p.h, p.cl}].push_back({int(id), p.version});
    }
}

// The opening the literal search would find first, from `depart` on.
int RemplaceurRapide::TrouveFront(int depart) const
{
    for (int id = depart; id >= 0; id = m_p[id].suiv) {
        const Piece &p = m_p[id];
        Travail(1);
        if (p.genre != Ouvre)
            continue;
        if (p.cellule >= 0 && !(m_uneLigne && p.coupure))
            return id;
        if (!m_uneLigne)
            return -1; // the first opening has no closing after it
    }
    return -1;
}

QString RemplaceurRapide::Valeur(int o) const
{
    QString v;
    v.reserve(m_p[o].cl);
    for (int id = m_p[o].suiv; id >= 0 && id != m_p[o].cellule; id = m_p[id].suiv) {
        const Piece &p = m_p[id];
        Travail(1 + p.lng);
        for (qsizetype k = 0; k < p.lng; ++k)
            v.append(QChar(PlieAscii(Car(p, k).unicode())));
    }
    return v;
}

bool RemplaceurRapide::ValeurEgale(int o, const QString &v) const
{
    if (m_p[o].cl != v.size())
        return false;
    qsizetype i = 0;
    for (int id = m_p[o].suiv; id >= 0 && id != m_p[o].cellule; id = m_p[id].suiv) {
        const Piece &p = m_p[id];
        Travail(1 + p.lng);
        for (qsizetype k = 0; k < p.lng; ++k, ++i) {
            if (i >= v.size() || PlieAscii(Car(p, k).unicode()) != v[i].unicode())
                return false;
        }
    }
    return i == v.size();
}

void RemplaceurRapide::Recle(int o)
{
    Piece &p = m_p[o];
    if (!p.vivant)
        return;
    ++p.version;
    if (p.cellule < 0) {
        // No closing after it: it never gives a range, its value is not needed.
        p.h = 0;
        p.cl = 0;
        return;
    }
    quint64 h = 0;
    int l = 0;
    bool coupure = false;
    for (int id = p.suiv; id >= 0 && id != p.cellule; id = m_p[id].suiv) {
        const Piece &q = m_p[id];
        Travail(1 + q.lng);
        for (qsizetype k = 0; k < q.lng; ++k) {
            const QChar c = Car(q, k);
            h = AddMod(MulMod(h, m_base), PlieAscii(c.unicode()));
            ++l;
            coupure = coupure || EstFinDeLigne(c);
        }
    }
    Piece &r = m_p[o];
    r.h = h;
    r.cl = l;
    r.coupure = coupure;
    if (r.cellule >= 0)
        m_index[Cle{h, l}].push_back({o, r.version});
}

// Replaces the range of opening `m` by the replacement; returns the piece
// left in its place (the replacement, or an empty join mark).
int RemplaceurRapide::Remplace(int m, std::vector<int> &aRecler)
{
    const int x = m_p[m].cellule;
    const Liste &ouvresX = Ouvres(x);
    Travail(1 + qint64(ouvresX.size()) + qint64(Ouvres(m_p[x].fermeSuiv).size()));
    const auto it = std::find(ouvresX.begin(), ouvresX.end(), m);
    const std::vector<int> avant(ouvresX.begin(), it);

    const int gauche = m_p[m].prec, droite = m_p[x].suiv;
    for (int id = m;; id = m_p[id].suiv) {
        m_p[id].vivant = false;
        if (id == x)
            break;
    }
    const int y = m_p[x].fermeSuiv, fp = m_p[x].fermePrec;
    if (fp >= 0)
        m_p[fp].fermeSuiv = y;
    if (y >= 0)
        m_p[y].fermePrec = fp;
    else
        m_dernierFerme = fp;
    Ouvres(x).clear();

    const int site = Nouvelle(m_par.isEmpty() ? Jonction : Rempl);
    m_p[site].lng = int(m_par.size());
    Lie(gauche, site);
    Lie(site, droite);

    // The openings before the range now run on into the next cell.
    Liste &ouvresY = Ouvres(y);
    ouvresY.insert(ouvresY.begin(), avant.begin(), avant.end());
    for (int o : avant) {
        m_p[o].cellule = y;
        aRecler.push_back(o);
    }
    return site;
}

// Splits text piece `p` at `k`: `p` keeps [0, k), the new piece gets the rest.
int RemplaceurRapide::Couper(int p, qsizetype k)
{
    const int q = Nouvelle(Texte);
    m_p[q].debut = m_p[p].debut + int(k);
    m_p[q].lng = m_p[p].lng - int(k);
    m_p[p].lng = int(k);
    const int apres = m_p[p].suiv;
    Lie(p, q);
    Lie(q, apres);
    return q;
}

// Looks at the characters around a join for an opening or a closing made by
// bringing text together.
void RemplaceurRapide::TraiteJonction(int marque, std::vector<int> &aRecler)
{
    if (!m_p[marque].vivant)
        return;
    struct Segment {
        int piece;
        qsizetype local, lng;
    };
    std::vector<Segment> gauche, droite;
    QString fenetre;
    qsizetype besoin = m_largeur - 1;
    for (int id = m_p[marque].prec; id >= 0 && besoin > 0; id = m_p[id].prec) {
        const Piece &p = m_p[id];
        Travail(1);
        if (p.genre != Texte && p.genre != Jonction)
            break;
        const qsizetype pris = qMin(p.lng, besoin);
        if (pris > 0)
            gauche.push_back({id, p.lng - pris, pris});
        besoin -= pris;
    }
    std::reverse(gauche.begin(), gauche.end());
    besoin = m_largeur - 1;
    for (int id = m_p[marque].suiv; id >= 0 && besoin > 0; id = m_p[id].suiv) {
        const Piece &p = m_p[id];
        Travail(1);
        if (p.genre != Texte && p.genre != Jonction)
            break;
        const qsizetype pris = qMin(p.lng, besoin);
        if (pris > 0)
            droite.push_back({id, 0, pris});
        besoin -= pris;
    }
    std::vector<Segment> segs = gauche;
    segs.insert(segs.end(), droite.begin(), droite.end());
    qsizetype j = 0;
    for (const Segment &s : gauche)
        j += s.lng;
    for (const Segment &s : segs)
        fenetre.append(m_s.mid(m_p[s.piece].debut + s.local, s.lng));

    // At most one marker can cross the join: markers never overlap.
    qsizetype debut = -1, lng = 0;
    Genre genre = Texte;
    for (qsizetype s = 0; s < j && debut < 0; ++s) {
        if (s + m_o.size() > j && EstA(fenetre, s, m_o)) {
            debut = s;
            lng = m_o.size();
            genre = Ouvre;
        } else if (s + m_f.size() > j && EstA(fenetre, s, m_f)) {
            debut = s;
            lng = m_f.size();
            genre = Ferme;
        }
    }
    if (debut < 0) {
        Lie(m_p[marque].prec, m_p[marque].suiv);
        m_p[marque].vivant = false;
        return;
    }

    // Cut the pieces at both ends of the marker and put the marker in their place.
    const qsizetype fin = debut + lng;
    qsizetype ws = 0;
    int premier = -1, dernier = -1;
    qsizetype localFin = 0;
    for (const Segment &s : segs) {
        const qsizetype we = ws + s.lng;
        if (premier < 0 && debut < we) {
            premier = s.piece;
            const qsizetype local = s.local + (debut - ws);
            if (local > 0) {
                const int q = Couper(premier, local);
                if (fin <= we) {
                    dernier = q;
                    localFin = fin - debut;
                }
                premier = q;
            } else if (fin <= we) {
                dernier = premier;
                localFin = s.local + (fin - ws);
            }
        } else if (premier >= 0 && dernier < 0 && fin <= we) {
            dernier = s.piece;
            localFin = s.local + (fin - ws);
        }
        ws = we;
        if (dernier >= 0)
            break;
    }
    if (localFin < m_p[dernier].lng)
        Couper(dernier, localFin);
    const int pos = m_p[premier].debut;
    const int avant = m_p[premier].prec, apres = m_p[dernier].suiv;
    for (int id = premier;; id = m_p[id].suiv) {
        m_p[id].vivant = false;
        if (id == dernier)
            break;
    }
    const int jeton = Nouvelle(genre);
    m_p[jeton].propre = int(m_propres.size());
    m_propres.push_back(fenetre.mid(debut, lng));
    m_p[jeton].lng = int(lng);
    m_p[jeton].pos = pos;
    Lie(avant, jeton);
    Lie(jeton, apres);
    if (m_p[marque].vivant) {
        Lie(m_p[marque].prec, m_p[marque].suiv);
        m_p[marque].vivant = false;
    }

    // The cell the new marker stands in, from the next opening or closing.
    int suivant = m_p[jeton].suiv;
    while (suivant >= 0 && m_p[suivant].genre != Ouvre && m_p[suivant].genre != Ferme)
        suivant = m_p[suivant].suiv;
    const int cellule = suivant < 0 ? -1 : m_p[suivant].genre == Ferme ? suivant : m_p[suivant].cellule;
    Liste &ouvres = Ouvres(cellule);
    Travail(1 + qint64(ouvres.size()));
    if (genre == Ouvre) {
        auto at = suivant >= 0 && m_p[suivant].genre == Ouvre ? std::find(ouvres.begin(), ouvres.end(), suivant)
                                                              : ouvres.end();
        ouvres.insert(at, jeton);
        m_p[jeton].cellule = cellule;
        aRecler.push_back(jeton);
        return;
    }
    // A new closing cuts its cell in two.
    const int fp = cellule >= 0 ? m_p[cellule].fermePrec : m_dernierFerme;
    m_p[jeton].fermePrec = fp;
    m_p[jeton].fermeSuiv = cellule;
    if (fp >= 0)
        m_p[fp].fermeSuiv = jeton;
    if (cellule >= 0)
        m_p[cellule].fermePrec = jeton;
    else
        m_dernierFerme = jeton;
    Liste &ouvresC = Ouvres(cellule);
    Travail(1 + qint64(ouvresC.size()));
    auto coupe = ouvresC.begin();
    while (coupe != ouvresC.end() && m_p[*coupe].pos < pos)
        ++coupe;
    Liste deplaces(ouvresC.begin(), coupe);
    ouvresC.erase(ouvresC.begin(), coupe);
    Ouvres(jeton) = deplaces;
    for (int o : deplaces) {
        m_p[o].cellule = jeton;
        aRecler.push_back(o);
    }
}

// Where to look for the first opening again after a join: far enough back
// to see an opening the join made.
int RemplaceurRapide::RecuLeDebut(int marque) const
{
    qsizetype vu = 0;
    int id = marque;
    while (m_p[id].prec >= 0 && vu < m_largeur) {
        Travail(1);
        id = m_p[id].prec;
        vu += m_p[id].lng;
    }
    return id;
}

std::optional<QString> RemplaceurRapide::Executer()
{
    Construire();
    int front = TrouveFront(0);
    if (front < 0)
        return m_s.toString(); // nothing found: the one pass replaces nothing
    QString valeur = Valeur(front);
    while (true) {
        const Cle cle{m_p[front].h, m_p[front].cl};
        std::vector<int> trouves;
        const auto it = m_index.find(cle);
        if (it != m_index.end()) {
            std::vector<std::pair<int, quint32>> gardes;
            Travail(qint64(it->second.size()));
            for (const auto &[id, version] : it->second) {
                const Piece &p = m_p[id];
                if (!p.vivant || p.version != version)
                    continue;
                gardes.push_back({id, version});
                if (p.cellule >= 0 && ValeurEgale(id, valeur))
                    trouves.push_back(id);
            }
            it->second = std::move(gardes);
        }
        std::sort(trouves.begin(), trouves.end(), [this](int a, int b) { return m_p[a].pos < m_p[b].pos; });

        std::vector<int> aRecler, marques;
        int siteFront = -1;
        // From the right: the openings before a range then move once, into
        // the cell that is left after all the ranges of this round.
        for (auto m = trouves.rbegin(); m != trouves.rend(); ++m) {
            if (Travail(0))
                return std::nullopt;
            const int site = Remplace(*m, aRecler);
            if (*m == front)
                siteFront = site;
            if (m_p[site].genre == Jonction)
                marques.push_back(site);
        }
        std::reverse(marques.begin(), marques.end());
        int depart = siteFront;
        if (m_par.isEmpty()) {
            depart = RecuLeDebut(siteFront);
            // Joins side by side are one join: only the last of a run looks
            // around it, so that no look walks over the others.
            for (int marque : marques) {
                const int s = m_p[marque].suiv;
                if (s >= 0 && m_p[s].genre == Jonction && m_p[s].vivant) {
                    Lie(m_p[marque].prec, s);
                    m_p[marque].vivant = false;
                }
            }
            for (int marque : marques) {
                if (Travail(0))
                    return std::nullopt;
                TraiteJonction(marque, aRecler);
            }
        }
        for (int o : aRecler) {
            if (Travail(0))
                return std::nullopt;
            Recle(o);
        }

        front = TrouveFront(depart);
        if (front < 0)
            break;
        if (Travail(0))
            return std::nullopt;
        QString suivante = Valeur(front);
        if (suivante == valeur)
            break;
        valeur = std::move(suivante);
    }

    QString res;
    res.reserve(m_s.size());
    for (int id = 0; id >= 0; id = m_p[id].suiv) {
        const Piece &p = m_p[id];
        switch (p.genre) {
        case Rempl:
            res.append(m_par);
            break;
        case Ouvre:
        case Ferme:
            if (p.propre >= 0) {
                res.append(m_propres[size_t(p.propre)]);
                break;
            }
            [[fallthrough]];
        default:
            res.append(m_s.mid(p.debut, p.lng));
        }
    }
    return res;
}

QString Lf()
{
    return QStringLiteral("\r\n");
}

} // namespace

namespace {

// Every range from an opening to the next closing after it replaced once,
// left to right, in one pass: what is left of RemplTaT for a text whose
// repeated rounds would cost the square of its length.
QString RemplacerUneFois(QStringView t, QStringView o, QStringView f, bool uneLigne, QStringView par)
{
    QString res;
    res.reserve(t.size());
    qsizetype copie = 0, depuis = 0;
    // The next closing and line end found so far (-1: none after that point);
    // they are looked for again only once passed, so the pass stays linear.
    qsizetype ferme = -2, finLigne = -2;
    for (;;) {
        const qsizetype pos = IndexCi(t, o, depuis);
        if (pos < 0)
            break;
        const qsizetype h = pos + o.size();
        if (ferme != -1 && ferme < h)
            ferme = IndexCi(t, f, h);
        qsizetype limite = t.size();
        if (uneLigne) {
            if (finLigne != -1 && finLigne < h) {
                finLigne = -1;
                for (qsizetype i = h; i < t.size(); ++i) {
                    if (EstFinDeLigne(t[i])) {
                        finLigne = i;
                        break;
                    }
                }
            }
            limite = finLigne < 0 ? t.size() : finLigne;
        }
        if (ferme >= 0 && ferme <= limite) {
            res.append(t.mid(copie, pos - copie));
            res.append(par);
            copie = depuis = ferme + f.size();
        } else if (uneLigne && ferme >= 0) {
            depuis = pos + 1;
        } else {
            break;
        }
    }
    res.append(t.mid(copie));
    return res;
}

QString RemplTaTAvec(std::vector<Piece> &pieces, QStringView texte, QStringView ouvre, QStringView ferme,
                     bool uneLigne, qsizetype depart, QStringView par)
{
    // Without any opening nothing is replaced.
    if (!ouvre.isEmpty() && IndexCi(texte, ouvre, 0) < 0)
        return texte.toString();
    if (!detail::RemplTaTRapidePossible(ouvre, ferme, depart, par) || texte.size() >= (1 << 29))
        return detail::RemplTaTLitteral(texte, ouvre, ferme, uneLigne, depart, par);
    RemplaceurRapide r(pieces, texte, ouvre, ferme, uneLigne, par);
    if (std::optional<QString> res = r.Executer())
        return *std::move(res);
    return RemplacerUneFois(texte, ouvre, ferme, uneLigne, par);
}

} // namespace

QString RemplTaT(QStringView texte, QStringView ouvre, QStringView ferme, bool uneLigne, qsizetype depart,
                 QStringView par)
{
    std::vector<Piece> pieces;
    return RemplTaTAvec(pieces, texte, ouvre, ferme, uneLigne, depart, par);
}

QString NettoieHtml(QStringView texte, bool uneLigne, bool leger)
{
    const QString fl = Lf();
    const QString fl2 = fl + fl;
    const QString regle = QString(30, QChar(0x2014)) + fl;
    struct Etape {
        const char16_t *ouvre;
        const char16_t *ferme; // nullptr: `ouvre` is a plain text
        QString par;
    };
    const QString rien;
    // Replacements in this order; a range runs from its opening to the first
    // closing after it.
    const Etape etapes[] = {
        {u"</br>", nullptr, rien},
        {u"<br/>", nullptr, fl},
        {u"<br />", nullptr, fl},
        {u"<B>", nullptr, rien},
        {u"</B>", nullptr, rien},
        {u"<u>", nullptr, rien},
        {u"</u>", nullptr, rien},
        {u"<i>", nullptr, rien},
        {u"</i>", nullptr, rien},
        {u"<s>", nullptr, rien},
        {u"</s>", nullptr, rien},
        // The light cleaning ends here.
        {u"<strong>", nullptr, rien},
        {u"</strong>", nullptr, rien},
        {u"<l>", nullptr, rien},
        {u"</l>", nullptr, rien},
        {u"<em>", nullptr, rien},
        {u"</em>", nullptr, rien},
        {u"<center>", nullptr, rien},
        {u"</center>", nullptr, fl},
        {u"<head>", u"</head>", rien},
        {u"<style", u"</style>", rien},
        {u"<meta", u"</meta>", rien},
        {u"<title", u">", rien},
        {u"</title>", nullptr, fl},
        {u"<body", u">", rien},
        {u"</body>", nullptr, rien},
        {u"<tbody", u">", rien},
        {u"</tbody>", nullptr, rien},
        {u"<!DOC", u">", rien},
        {u"<!--", u">", rien},
        {u"<html", u">", rien},
        {u"</html>", nullptr, fl},
        {u"<img", u">", rien},
        {u"</img>", nullptr, rien},
        {u"<font", u">", rien},
        {u"</font>", nullptr, rien},
        {u"{font", u"}", rien},
        {u"{/font}", nullptr, rien},
        {u"<span", u">", rien},
        {u"</span>", nullptr, rien},
        {u"<div", u">", fl},
        {u"</div>", nullptr, fl},
        {u"<BR", u">", fl},
        {u"<p", u">", fl2},
        {u"</p>", nullptr, fl2},
        {u"<o:p", u">", fl2},
        {u"</o:p>", nullptr, fl2},
        {u"<table", u">", rien},
        {u"</table>", nullptr, rien},
        {u"<tr", u">", rien},
        {u"</tr>", nullptr, fl},
        {u"<td", u">", rien},
        {u"</td>", nullptr, rien},
        {u"<BLOCKQUOTE", u">", regle},
        {u"</BLOCKQUOTE>", nullptr, regle},
        {u"<form", u">", rien},
        {u"</form>", nullptr, rien},
        {u"<input", u">", rien},
        {u"</input>", nullptr, rien},
        {u"<select", u">", rien},
        {u"</select>", nullptr, rien},
        {u"<option", u">", rien},
        {u"</option>", nullptr, rien},
    };
    constexpr int k_finLeger = 11;

    QString t = texte.toString();
    std::vector<Piece> pieces;
    int i = 0;
    for (const Etape &e : etapes) {
        if (leger && i == k_finLeger)
            break;
        ++i;
        // Most steps find nothing: the text is then left as it is, uncopied.
        if (IndexCi(t, QStringView(e.ouvre)) < 0)
            continue;
        if (!e.ferme)
            t = RemplaceToutCi(t, QStringView(e.ouvre), e.par);
        else
            t = RemplTaTAvec(pieces, t, QStringView(e.ouvre), QStringView(e.ferme), uneLigne, 1, e.par);
    }
    if (leger && IndexCi(t, u"<BR>") >= 0)
        t = RemplaceToutCi(t, u"<BR>", fl);
    return t;
}

} // namespace textcodec
