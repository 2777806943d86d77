#pragma once

// The order of the message list, without any widget.
//
// A sort reads each row's key of the sorted column once (`ClesTri`), then
// compares keys only:
//   "•"      the shown state key, as text ("connu" < "inco" < "spam")
//   "No"     the list number
//   "ID"     the message's number on its server
//   "Date"   the date of the message record (seconds), not the text shown
//   "Taille" the byte count: the ">" of a cut message and the blanks between
//            digit groups are left out, so ">1 000" and "1 000" are equal
//   "Ԏ"      the number of attachments; an empty cell counts 0
//   others   the cell text, letter case ignored, in the user's collation
// Numbers are 64-bit: sizes and server numbers never wrap. Rows with equal
// keys fall back on their list number, so every sort gives one order.
//
// While a retrieval or a purge runs every column keeps the rows in ascending
// list-number order: the retrieval appends rows at the end, and the deletion
// run reads the rows by position and relies on it. The list's comparison hook
// decides when that is (`libre` below).

#include "classify/LignesMess.h"

#include <QCollatorSortKey>
#include <QDateTime>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

namespace TriMess {

// The number a cell reads as: its leading whole number (blanks before it and
// one sign allowed); 0 when it holds none. Past 18 digits the value stays at
// the largest it reached, never wrapping.
qint64 Nombre(QStringView cellule);
// The byte count of a "Taille" cell.
qint64 Taille(QStringView cellule);
// The attachment count of a "Ԏ" cell ("Ԏ 3"), 0 for an empty one.
qint64 PiecesJointes(QStringView cellule);

// The column and direction the list is sorted on after a retrieval, as
// stored: a column outside 0 to 12 or a direction other than 1 and -1 gives
// back the defaults, "No" ascending.
std::pair<qint16, qint16> TriParDefaut(qint16 colonne, qint16 direction);

// The keys of one column for every row, read once per sort.
class ClesTri
{
public:
    // `date` gives the date of the record at an index (No - 1); no date
    // counts as the earliest.
    ClesTri(const QList<LigneMess> &rows, int colonne, const std::function<QDateTime(qsizetype)> &date = {});

    qint64 No(int row) const { return m_no.at(std::size_t(row)); }
    // The keys alone: -1, 0 or 1.
    int CompareCles(int row1, int row2) const;

private:
    bool m_texte;
    std::vector<qint64> m_no;
    std::vector<qint64> m_nombres;
    std::vector<QCollatorSortKey> m_textes;
};

// The comparison of the list (`ListBoxMessages_CompareRows`): -1 when row1
// goes before row2 in ascending order, 1 after, 0 only for the same row. The
// list applies the column's direction itself (it reverses the result of a
// descending column). `libre` is false while a run is under way: the result
// is then the base order times `direction`, so the list ends in ascending No
// either way.
int CompareRows(const ClesTri &cles, int row1, int row2, int direction, bool libre);

} // namespace TriMess
