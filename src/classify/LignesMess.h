#pragma once

// The rows of the message list, without any widget.
//
// `LignesMess` is the one store of the list `ListBoxMessages`: the intake
// appends rows to it, the classification and the state commands read and
// write its cells, the purge copies rows out of it, and the main window shows
// it through a Qt model that wraps this object (the model reads the store and
// turns the signals below into the model's own notifications).
//
// Row indices are display positions, from 0 to ListCount() - 1: after Sort()
// the rows are in the sorted order. Every call happens on the GUI thread.
//
// Selection: the store holds the selected flag of every row, because the
// logic reads and sets it (the state commands act on the selected rows, the
// reclassification selects the last one again). The window copies the user's
// selection into the store (SetSelected / SetSelection) and follows
// SelectionChanged to update its view when the logic changes it.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

// The 13 columns of a list row.
enum ColMess : int {
    ColPoint = 0,    // the dot: cell text empty, the row picture is drawn here
    ColNo = 1,       // "No": list number, row index + 1 = record index + 1
    ColID = 2,       // "ID": the message's number on its server
    ColCpte = 3,     // "Cpte": the account's name
    ColDe = 4,       // "De": decoded sender
    ColObjet = 5,    // "Objet": decoded subject
    ColDate = 6,     // "Date": short date with time
    ColTaille = 7,   // "Taille": size text, ">" in front when cut
    ColPJ = 8,       // "Ԏ": attachments mark and count
    ColCpteIdx = 9,  // hidden: the account's index in the account table
    ColEtat = 10,    // hidden: shown state key ("spam", "inco", "connu")
    ColEtatCalc = 11,// hidden: computed state key
    ColLibre = 12,   // hidden: spare, never written
    NbColMess = 13,
};

// Message state codes (`EtatMess`); the same codes name the dot pictures.
enum EtatMess : qint16 {
    EtatSpam = 0,  // red
    EtatInco = 1,  // grey
    EtatConnu = 2, // green
};

// "spam", "inco" or "connu" for codes 0, 1, 2; empty for any other code.
QString CleEtat(qint16 code);
// The code of a state key, letter case ignored; -1 for any other text.
qint16 CodeEtat(const QString &cle);

// Row picture codes: the dot of a state, or none.
enum : qint16 { ImageAucune = -1 };

namespace TriMess {
class ClesTri;
}

// One list row: 13 cell texts, the row picture (drawn in column 0) and the
// selected flag.
struct LigneMess {
    std::array<QString, NbColMess> Cell;
    qint16 Picture = ImageAucune; // EtatSpam / EtatInco / EtatConnu, or ImageAucune
    bool Selected = false;
};

class LignesMess : public QObject
{
    Q_OBJECT
public:
    explicit LignesMess(QObject *parent = nullptr);
    ~LignesMess() override;

    // --- rows and cells ---------------------------------------------------
    int ListCount() const { return int(m_rows.size()); }
    const LigneMess &Row(int row) const { return m_rows.at(row); }
    const QList<LigneMess> &Rows() const { return m_rows; }

    // Appends a row with empty cells, no picture, not selected; returns its index.
    int AddRow();
    // Appends a whole row; returns its index.
    int AddRow(const LigneMess &ligne);
    // Removes every row (the sort settings stay).
    void DeleteAllRows();
    // Puts `lignes` in place of every row, in one reset (the sort settings
    // stay; nothing is sorted).
    void Remplacer(const QList<LigneMess> &lignes);

    // Cell text; an index outside the list reads as the empty text.
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString &text);

    // Row picture code; ImageAucune outside the list.
    qint16 RowPicture(int row) const;
    void SetRowPicture(int row, qint16 code);

    // Writes a shown state: the key into ColEtat and its dot as the row
    // picture, in one step (and one CellsChanged). An unknown code writes
    // nothing and returns false.
    bool SetEtat(int row, qint16 code);

    // --- selection --------------------------------------------------------
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    // Selects exactly the rows given (out-of-range indices are ignored).
    void SetSelection(const QList<int> &rows);
    void DeselectAll();
    // Lowest / highest selected index below `bound` (the whole list when
    // bound < 0); -1 when none.
    int FirstSelected(int bound = -1) const;
    int LastSelected(int bound = -1) const;
    int SelCount() const;

    // --- sorting ----------------------------------------------------------
    // The row-compare hook (`ListBoxMessages_CompareRows`): given the keys of
    // the sorted column (read once per sort, classify/TriMess.h) and two row
    // indices, -1, 0 or 1 as row1 goes before, with or after row2 in
    // ascending order; the direction of the column is applied by Sort().
    // Without a hook the keys decide and the list number breaks ties.
    using CompareRows = std::function<int(const TriMess::ClesTri &cles, int row1, int row2, int column)>;
    void SetCompareRows(CompareRows hook);
    // The date of the message record at an index (the "Date" column's key).
    void SetDateMess(std::function<QDateTime(qsizetype index)> date);

    int HeadingIndex() const { return m_heading; }
    void SetHeadingIndex(int col);
    int SortedColumn() const { return m_sortedColumn; }
    void SetSortedColumn(int col);
    // 1 ascending, -1 descending; 1 for a column never set.
    int ColumnSortDirection(int col) const;
    void SetColumnSortDirection(int col, int direction);

    // Sorts the rows again by the sorted column and its direction.
    // Emits AboutToSort, then Sorted with the permutation.
    void Sort();
    // Sorts by `col` in `direction`, the heading shown on it.
    void TrierSur(int col, int direction);
    // A click on a column's heading: the list sorts by that column, and the
    // column already sorted by turns its direction.
    void ClicEntete(int col);

    // --- scrolling (the view's business; the store only passes it on) -----
    // Index of the top visible row; a value past the last row shows the end.
    void SetScrollPosition(int row);
    int ScrollPosition() const { return m_scroll; }

    // --- grouping of notifications ----------------------------------------
    // Between DebutLot() and FinLot() cell and selection changes are gathered
    // and signalled once, as the smallest ranges that cover them, when the
    // outermost FinLot() runs. Nests. Use the guard `Lot`.
    void DebutLot();
    void FinLot();
    class Lot
    {
    public:
        explicit Lot(LignesMess &l) : m_l(l) { m_l.DebutLot(); }
        ~Lot() { m_l.FinLot(); }
        Lot(const Lot &) = delete;
        Lot &operator=(const Lot &) = delete;

    private:
        LignesMess &m_l;
    };

signals:
    void AboutToReset();
    void Reset();
    void AboutToAppend(int first, int last);
    void Appended(int first, int last);
    // Cell texts or row pictures (column ColPoint) changed in this block.
    void CellsChanged(int firstRow, int lastRow, int firstCol, int lastCol);
    void SelectionChanged(int firstRow, int lastRow);
    // Around Sort(): `ancienVersNouveau[i]` is the new index of the row that
    // stood at index i before the sort.
    void AboutToSort();
    void Sorted(const QList<int> &ancienVersNouveau);
    // Heading index, sorted column or a direction changed.
    void SortSettingsChanged();
    void ScrollRequested(int row);

private:
    bool Valide(int row) const { return row >= 0 && row < m_rows.size(); }
    void NoteCells(int row, int firstCol, int lastCol);
    void NoteSel(int row);

    QList<LigneMess> m_rows;
    CompareRows m_compare;
    std::function<QDateTime(qsizetype)> m_date;
    int m_heading = ColNo;
    int m_sortedColumn = ColNo;
    std::array<int, NbColMess> m_dir{};
    int m_scroll = 0;

    int m_lot = 0;
    int m_cellR0 = -1, m_cellR1 = -1, m_cellC0 = -1, m_cellC1 = -1;
    int m_selR0 = -1, m_selR1 = -1;
};
