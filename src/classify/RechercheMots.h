#pragma once

// Searching the entries of the two word lists in a message text.
//
// An entry occurs in a text when its characters appear there one after the
// other, letter case ignored (accents are kept: "é" matches "É", never "e").
// There is no word boundary. An entry with no characters, or with nothing but
// white space, occurs nowhere: such an entry would otherwise match every
// message (the labels of the shown text hold blanks) and a purge would then
// delete them all.
//
// `AutomateMots` finds every entry of both lists in one pass over the text
// (an Aho–Corasick automaton over case-folded UTF-16 units), so classifying a
// message costs the length of its text, not its length times the number of
// entries. `EtatDirect` is the plain entry-by-entry search with the same
// meaning; it serves as the reference in tests and benchmarks.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace classif {

// True for an entry that must never be stored nor matched: empty, or made
// only of white space.
bool EntreeVide(QStringView entree);

// The text with letter case folded, one UTF-16 unit for one unit, so that a
// position in the folded text is the same position in the original text.
// The folding is the one Qt's case-insensitive comparisons use.
QString Plier(QStringView texte);

// The state a set of lists gives a text, by the plain search: 2 when any
// let-pass entry occurs, else 0 when any block entry occurs, else 1.
qint16 EtatDirect(QStringView texte, const QStringList &bloquer, const QStringList &passer);

class AutomateMots
{
public:
    AutomateMots();

    // Builds the automaton of both lists. Block entry i has the id i, let-pass
    // entry i the id bloquer.size() + i. Empty entries are left out.
    void Construire(const QStringList &bloquer, const QStringList &passer);

    int NbBloquer() const { return m_nbBloquer; }
    int NbPasser() const { return m_nbPasser; }
    // Every node has its row in the transition table. The table is kept
    // small enough to stay in the processor's cache: with many entries or a
    // large alphabet only the nodes nearest the root (where a scan spends
    // nearly all its time) have a row, and the others step through their
    // children and failure links. Both ways give the same result.
    bool Dense() const { return m_nbDenses == m_nbNoeuds; }

    // Feeds a text made of several pieces, one after the other, as if they
    // were one text; stops reading as soon as a let-pass entry has occurred,
    // since nothing can change the verdict then.
    class Lecteur
    {
    public:
        explicit Lecteur(const AutomateMots &a) : m_a(a) {}
        void Lire(QStringView piece);
        bool Passe() const { return m_drap & 2; }
        bool Bloque() const { return m_drap & 1; }
        // 2 when a let-pass entry occurred, else 0 when a block entry did, else 1.
        qint16 Etat() const { return Passe() ? 2 : (Bloque() ? 0 : 1); }

    private:
        const AutomateMots &m_a;
        std::int32_t m_s = 0; // current node
        std::uint8_t m_drap = 0;
    };

    // Every occurrence of every entry in the text, overlapping ones included:
    // `trouve(id, debut)` with the entry's id and the 0-based position of its
    // first unit, in the order the occurrences end in the text.
    void Occurrences(QStringView texte, const std::function<void(int id, qsizetype debut)> &trouve) const;

    // Length in UTF-16 units of entry `id` (as searched).
    qsizetype Longueur(int id) const { return m_longueur.at(id); }

private:
    std::int32_t Fils(std::int32_t n, std::uint16_t k) const;
    std::int32_t PasNoeud(std::int32_t n, std::uint16_t k) const;
    std::int32_t Decoder(std::int32_t v) const;
    template <std::uint32_t Arret, typename F>
    void Marcher(const char16_t *p, qsizetype i, qsizetype fin, std::int32_t &n, std::uint32_t &acc, F &&sortie) const;
    void Avancer(const char16_t *p, qsizetype i, qsizetype fin, std::int32_t &n, std::uint32_t &acc) const;

    int m_nbBloquer = 0;
    int m_nbPasser = 0;
    std::vector<qsizetype> m_longueur;
    qsizetype m_longueurMax = 1; // of the longest entry

    // Alphabet: every folded unit found in the entries has a class from 1;
    // every other unit has class 0 and leads back to the root.
    std::vector<std::uint16_t> m_classe; // 65536 entries: raw unit -> class of its folded form
    int m_nbClasses = 1;

    // Trie with failure links, in flat arrays indexed by node (0 the root).
    std::int32_t m_nbNoeuds = 0;
    std::vector<std::int32_t> m_premierFils, m_frere, m_echec, m_dict, m_premierId;
    std::vector<std::uint16_t> m_classeArete;
    std::vector<std::uint8_t> m_drap; // 1 a block entry ends here or at a suffix, 2 a let-pass entry
    std::vector<int> m_idSuivant;     // the next entry ending at the same node

    // Transition table for the nodes of rank below m_nbDenses (breadth-first
    // rank). An entry is the next node's row start (rank times classes)
    // shifted left by 2 with that node's flags in the low bits, or, for a
    // next node without a row, its bitwise complement (negative).
    std::int32_t m_nbDenses = 0;
    std::vector<std::int32_t> m_delta;
    std::vector<std::int32_t> m_rang;        // node -> rank
    std::vector<std::int32_t> m_noeudDeRang; // rank -> node
};

} // namespace classif
