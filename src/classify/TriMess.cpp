/*
 * Turns message-list cells into sort keys and compares rows by them. The readers `Nombre`,
 * `Taille` and `PiecesJointes` all go through `lireChiffres`. `ClesTri` reads every row's list
 * number and the key of one column once: a collation sort key for text columns, a 64-bit number
 * otherwise. `CompareRows` then compares these stored keys and falls back on the list number.
 */
#include "classify/TriMess.h"

#include <QCollator>

#include <limits>

namespace TriMess {

namespace {

// Past this many significant digits, further digits are still read but ignored, so the value never
// overflows.
constexpr int ChiffresMax = 18; // 10^18 still fits a signed 64-bit number

int signe(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool estBlanc(QChar c)
{
    return c.isSpace(); // the blank, the tab and the non-breaking spaces alike
}

// Digits from `i` on, blanks between them skipped when `sauterBlancs`.
qint64 lireChiffres(QStringView t, qsizetype i, bool sauterBlancs)
{
    qint64 n = 0;
    int chiffres = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9') {
            if (chiffres < ChiffresMax) {
                n = n * 10 + (c.unicode() - u'0');
                // Leading zeros are not counted: "0000123" reads 123 and uses three digits.
                if (n != 0)
                    ++chiffres;
            }
        } else if (!(sauterBlancs && estBlanc(c))) {
            break;
        }
    }
    return n;
}

bool colonneTexte(int colonne)
{
    switch (colonne) {
    case ColNo:
    case ColID:
    case ColDate:
    case ColTaille:
    case ColPJ:
        return false;
    default:
        return true;
    }
}

} // namespace

qint64 Nombre(QStringView cellule)
{
    qsizetype i = 0;
    while (i < cellule.size() && estBlanc(cellule.at(i)))
        ++i;
    bool negatif = false;
    // Only one sign is taken: "--5" reads 0, since the second '-' stops the digits.
    if (i < cellule.size() && (cellule.at(i) == u'-' || cellule.at(i) == u'+')) {
        negatif = cellule.at(i) == u'-';
        ++i;
    }
    const qint64 n = lireChiffres(cellule, i, false);
    return negatif ? -n : n;
}

qint64 Taille(QStringView cellule)
{
    qsizetype i = 0;
    while (i < cellule.size() && estBlanc(cellule.at(i)))
        ++i;
    if (i < cellule.size() && cellule.at(i) == u'>')
        ++i;
    // Blanks between digits are skipped here, unlike in Nombre: ">1 000" reads 1000.
    return lireChiffres(cellule, i, true);
}

qint64 PiecesJointes(QStringView cellule)
{
    // The first two units are skipped, so "Ԏ 3" reads 3, and a cell of two units or fewer reads 0.
    return cellule.size() <= 2 ? 0 : Nombre(cellule.mid(2));
}

std::pair<qint16, qint16> TriParDefaut(qint16 colonne, qint16 direction)
{
    if (colonne < 0 || colonne >= NbColMess || (direction != 1 && direction != -1))
        return {qint16(ColNo), qint16(1)};
    return {colonne, direction};
}

ClesTri::ClesTri(const QList<LigneMess> &rows, int colonne, const std::function<QDateTime(qsizetype)> &date)
    : m_texte(colonneTexte(colonne))
{
    const std::size_t n = std::size_t(rows.size());
    m_no.reserve(n);
    // The list numbers are read for every column, because they break ties in CompareRows.
    for (const LigneMess &l : rows)
        m_no.push_back(Nombre(l.Cell[ColNo]));
    if (m_texte) {
        // Letter case is folded first: the comparison ignores it whatever
        // the collation the system offers.
        QCollator collation;
        collation.setCaseSensitivity(Qt::CaseInsensitive);
        // ColPoint is keyed on the text of the ColEtat cell.
        const int source = colonne == ColPoint ? int(ColEtat) : colonne;
        m_textes.reserve(n);
        for (const LigneMess &l : rows)
            m_textes.push_back(collation.sortKey(l.Cell[std::size_t(source)].toCaseFolded()));
        return;
    }
    m_nombres.reserve(n);
    for (std::size_t r = 0; r < n; ++r) {
        const LigneMess &l = rows.at(qsizetype(r));
        qint64 cle = 0;
        switch (colonne) {
        case ColNo:
            cle = m_no.at(r);
            break;
        case ColID:
            cle = Nombre(l.Cell[ColID]);
            break;
        case ColDate: {
            // A record index is No - 1. With no callback or an invalid date, the key is the
            // smallest qint64, so such rows come first in ascending order.
            const QDateTime d = date ? date(m_no.at(r) - 1) : QDateTime();
            cle = d.isValid() ? d.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            break;
        }
        case ColTaille:
            cle = Taille(l.Cell[ColTaille]);
            break;
        case ColPJ:
            cle = PiecesJointes(l.Cell[ColPJ]);
            break;
        default:
            break;
        }
        m_nombres.push_back(cle);
    }
}

int ClesTri::CompareCles(int row1, int row2) const
{
    if (m_texte) {
        const int c = m_textes.at(std::size_t(row1)).compare(m_textes.at(std::size_t(row2)));
        // The sign of the sort-key comparison is cut down to -1, 0 or 1.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return signe(m_nombres.at(std::size_t(row1)), m_nombres.at(std::size_t(row2)));
}

int CompareRows(const ClesTri &cles, int row1, int row2, int direction, bool libre)
{
    const int base = signe(cles.No(row1), cles.No(row2));
    // During a run, the order is the list number times the direction. The list reverses it again
    // for a descending column, so the rows stay in ascending No.
    if (!libre)
        return direction < 0 ? -base : base;
    const int c = cles.CompareCles(row1, row2);
    // Rows with equal keys keep the order of their list numbers.
    return c != 0 ? c : base;
}

} // namespace TriMess
