#pragma once

// What a window shows of a text that may be huge. Laying a text out costs
// the window its length (and far more for a long run without a break, which
// the line breaker scans again for every line it makes), so a list cell or
// a label shows at most `MaxCellule` characters, and a text area each line
// up to `MaxLigne` characters, at most `MaxLignes` lines and `MaxTexte`
// characters in all (its cost grows with each line as well as with each
// character); a cut is marked by "…". Only what is shown is cut: the message record, the
// list's cells, the classification and the history keep every character.

#include <QString>
#include <QStringView>

#include <vector>

namespace TexteAffiche {

inline constexpr qsizetype MaxCellule = 1000;
inline constexpr qsizetype MaxLigne = 5000;
inline constexpr qsizetype MaxTexte = 100000;
inline constexpr qsizetype MaxLignes = 5000;

// The mark put where a text was cut.
inline constexpr QChar Coupure = QChar(0x2026);

// A cell's or a label's text: the first `MaxCellule` characters and "…"
// when it is longer (a pair of surrogates is never split).
QString Cellule(const QString &texte);

// A text as a text area shows it: each line (up to LF; a CR LF pair stays
// whole) cut after `maxLigne` characters, the whole cut after `maxTexte`
// characters or `maxLignes` lines, each cut marked by "…". One pass over
// what is kept.
class Coupe
{
public:
    explicit Coupe(QStringView texte, qsizetype maxLigne = MaxLigne, qsizetype maxTexte = MaxTexte,
                   qsizetype maxLignes = MaxLignes);

    const QString &Texte() const { return m_texte; }
    bool Coupee() const { return m_coupee; }

    // The shown position of the first character kept at or after the
    // text's position `pos` (the shown text's length when none is).
    qsizetype Debut(qsizetype pos) const;
    // The shown position just after the last character kept before the
    // text's position `pos` (0 when none is).
    qsizetype Fin(qsizetype pos) const;

private:
    struct Morceau {
        qsizetype source; // where it starts in the text
        qsizetype affiche; // where it starts in the shown text
        qsizetype longueur;
    };
    QString m_texte;
    std::vector<Morceau> m_morceaux; // ascending, never empty pieces
    bool m_coupee = false;
};

} // namespace TexteAffiche
