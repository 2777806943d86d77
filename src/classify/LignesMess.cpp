/*
 * Holds the message list's rows (cell texts, a picture code and a selected flag), its sort
 * settings and a counter that groups notifications. Cell, picture and selection edits report
 * through NoteCells and NoteSel, which either emit at once or, while a Lot is open, widen a
 * pending range that the outermost FinLot flushes. Appends, resets and sorts wrap the change in a
 * before/after signal pair so that a wrapping model can follow. Sort reads the column keys once,
 * orders a permutation of indices, moves the rows and reports the old-to-new map.
 */
#include "classify/LignesMess.h"

#include "classify/TriMess.h"

#include <algorithm>
#include <numeric>
#include <vector>

// The keys written here are the ones CodeEtat reads back, so the two switches must name the same
// texts.
QString CleEtat(qint16 code)
{
    switch (code) {
    case EtatSpam:
        return QStringLiteral("spam");
    case EtatInco:
        return QStringLiteral("inco");
    case EtatConnu:
        return QStringLiteral("connu");
    default:
        return QString();
    }
}

qint16 CodeEtat(const QString &cle)
{
    if (cle.compare(u"spam", Qt::CaseInsensitive) == 0)
        return EtatSpam;
    if (cle.compare(u"inco", Qt::CaseInsensitive) == 0)
        return EtatInco;
    if (cle.compare(u"connu", Qt::CaseInsensitive) == 0)
        return EtatConnu;
    return -1;
}

LignesMess::LignesMess(QObject *parent) : QObject(parent)
{
    // Every column starts ascending. A direction of 0 from the zeroed array would negate to 0 in
    // ClicEntete, so a second click would never reverse the order.
    m_dir.fill(1);
}

LignesMess::~LignesMess() = default;

int LignesMess::AddRow()
{
    return AddRow(LigneMess{});
}

int LignesMess::AddRow(const LigneMess &ligne)
{
    // The new row's index is the old size, so both signals name the one-row range [r, r].
    const int r = int(m_rows.size());
    emit AboutToAppend(r, r);
    m_rows.append(ligne);
    emit Appended(r, r);
    return r;
}

void LignesMess::DeleteAllRows()
{
    emit AboutToReset();
    m_rows.clear();
    // Pending ranges name rows that no longer exist.
    m_cellR0 = m_cellR1 = m_cellC0 = m_cellC1 = -1;
    m_selR0 = m_selR1 = -1;
    m_scroll = 0;
    emit Reset();
}

void LignesMess::Remplacer(const QList<LigneMess> &lignes)
{
    emit AboutToReset();
    m_rows = lignes;
    // Same clean-up as DeleteAllRows: pending lot ranges and the scroll position hold indices of
    // the old rows.
    m_cellR0 = m_cellR1 = m_cellC0 = m_cellC1 = -1;
    m_selR0 = m_selR1 = -1;
    m_scroll = 0;
    emit Reset();
}

QString LignesMess::Cell(int row, int col) const
{
    if (!Valide(row) || col < 0 || col >= NbColMess)
        return QString();
    return m_rows.at(row).Cell[col];
}

void LignesMess::SetCell(int row, int col, const QString &text)
{
    if (!Valide(row) || col < 0 || col >= NbColMess)
        return;
    m_rows[row].Cell[col] = text;
    NoteCells(row, col, col);
}

qint16 LignesMess::RowPicture(int row) const
{
    return Valide(row) ? m_rows.at(row).Picture : qint16(ImageAucune);
}

void LignesMess::SetRowPicture(int row, qint16 code)
{
    if (!Valide(row))
        return;
    m_rows[row].Picture = code;
    // A picture change is reported as column ColPoint, where the picture is drawn.
    NoteCells(row, ColPoint, ColPoint);
}

bool LignesMess::SetEtat(int row, qint16 code)
{
    // The empty key is the test for an unknown code: ImageAucune (-1) or 3 writes nothing.
    const QString cle = CleEtat(code);
    if (!Valide(row) || cle.isEmpty())
        return false;
    LigneMess &l = m_rows[row];
    l.Cell[ColEtat] = cle;
    l.Picture = code;
    // One range from ColPoint to ColEtat (columns 0 to 10) covers the picture and the key, and the
    // columns between them as well.
    NoteCells(row, ColPoint, ColEtat);
    return true;
}

bool LignesMess::Selected(int row) const
{
    return Valide(row) && m_rows.at(row).Selected;
}

void LignesMess::SetSelected(int row, bool selected)
{
    // An unchanged flag sends nothing, so SetSelection and DeselectAll report only the rows that
    // flip.
    if (!Valide(row) || m_rows.at(row).Selected == selected)
        return;
    m_rows[row].Selected = selected;
    NoteSel(row);
}

void LignesMess::SetSelection(const QList<int> &rows)
{
    // All flips gather into one signal. With row 5 selected, SetSelection({3, 7}) gives a single
    // SelectionChanged(3, 7).
    Lot lot(*this);
    QList<bool> voulu(m_rows.size(), false);
    for (int r : rows)
        if (Valide(r))
            voulu[r] = true;
    for (int r = 0; r < m_rows.size(); ++r)
        SetSelected(r, voulu.at(r));
}

void LignesMess::DeselectAll()
{
    Lot lot(*this);
    for (int r = 0; r < m_rows.size(); ++r)
        SetSelected(r, false);
}

int LignesMess::FirstSelected(int bound) const
{
    // A bound past the list is clamped; bound 0 gives n = 0 and so -1.
    const int n = bound < 0 ? int(m_rows.size()) : std::min(bound, int(m_rows.size()));
    for (int r = 0; r < n; ++r)
        if (m_rows.at(r).Selected)
            return r;
    return -1;
}

int LignesMess::LastSelected(int bound) const
{
    const int n = bound < 0 ? int(m_rows.size()) : std::min(bound, int(m_rows.size()));
    for (int r = n - 1; r >= 0; --r)
        if (m_rows.at(r).Selected)
            return r;
    return -1;
}

int LignesMess::SelCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const LigneMess &l) { return l.Selected; }));
}

void LignesMess::SetCompareRows(CompareRows hook)
{
    m_compare = std::move(hook);
}

void LignesMess::SetDateMess(std::function<QDateTime(qsizetype)> date)
{
    m_date = std::move(date);
}

void LignesMess::SetHeadingIndex(int col)
{
    if (m_heading == col)
        return;
    m_heading = col;
    emit SortSettingsChanged();
}

void LignesMess::SetSortedColumn(int col)
{
    if (m_sortedColumn == col)
        return;
    m_sortedColumn = col;
    emit SortSettingsChanged();
}

int LignesMess::ColumnSortDirection(int col) const
{
    return (col >= 0 && col < NbColMess) ? m_dir[col] : 1;
}

void LignesMess::SetColumnSortDirection(int col, int direction)
{
    if (col < 0 || col >= NbColMess)
        return;
    // Any negative value means descending, and zero or positive means ascending.
    const int d = direction < 0 ? -1 : 1;
    if (m_dir[col] == d)
        return;
    m_dir[col] = d;
    emit SortSettingsChanged();
}

void LignesMess::TrierSur(int col, int direction)
{
    SetHeadingIndex(col);
    SetColumnSortDirection(col, direction);
    SetSortedColumn(col);
    Sort();
}

void LignesMess::ClicEntete(int col)
{
    // A click on the sorted column with direction 1 sorts it with -1. A click on another column
    // reuses that column's stored direction.
    TrierSur(col, SortedColumn() == col ? -ColumnSortDirection(col) : ColumnSortDirection(col));
}

void LignesMess::Sort()
{
    const int col = m_sortedColumn;
    // An out-of-range sorted column sorts nothing and sends no signal.
    if (col < 0 || col >= NbColMess)
        return;
    const int dir = m_dir[col];
    const int n = int(m_rows.size());

    const TriMess::ClesTri cles(m_rows, col, m_date);
    auto avant = [&](int ia, int ib) {
        // For a descending column a row goes first when the compare gives 1. Rows that compare 0
        // stay in their order either way, because stable_sort keeps it.
        const int c = m_compare ? m_compare(cles, ia, ib, col) : TriMess::CompareRows(cles, ia, ib, 1, true);
        return dir < 0 ? c > 0 : c < 0;
    };
    QList<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    // After the sort, ordre[i] is the old index of the row that goes to position i.
    std::stable_sort(ordre.begin(), ordre.end(), avant);

    emit AboutToSort();
    QList<int> ancienVersNouveau(n);
    bool change = false;
    for (int i = 0; i < n; ++i) {
        // The permutation is inverted here: ordre = [2, 0, 1] gives ancienVersNouveau = [1, 2, 0].
        ancienVersNouveau[ordre.at(i)] = i;
        change = change || ordre.at(i) != i;
    }
    // The rows move only when the order differs; Sorted is still sent, with the identity map.
    if (change) {
        QList<LigneMess> tri;
        tri.reserve(n);
        for (int i = 0; i < n; ++i)
            tri.append(std::move(m_rows[ordre.at(i)]));
        m_rows = std::move(tri);
    }
    emit Sorted(ancienVersNouveau);
}

void LignesMess::SetScrollPosition(int row)
{
    // Negative values clamp to 0; values past the end pass on to the view unchanged.
    m_scroll = std::max(0, row);
    emit ScrollRequested(m_scroll);
}

void LignesMess::DebutLot()
{
    ++m_lot;
}

void LignesMess::FinLot()
{
    // An unmatched FinLot does nothing, and only the call that brings the count back to 0 flushes.
    if (m_lot <= 0 || --m_lot > 0)
        return;
    if (m_cellR0 >= 0) {
        const int r0 = m_cellR0, r1 = m_cellR1, c0 = m_cellC0, c1 = m_cellC1;
        // The pending range is cleared before emitting, so changes made by a slot start a new
        // record.
        m_cellR0 = m_cellR1 = m_cellC0 = m_cellC1 = -1;
        emit CellsChanged(r0, r1, c0, c1);
    }
    if (m_selR0 >= 0) {
        const int r0 = m_selR0, r1 = m_selR1;
        m_selR0 = m_selR1 = -1;
        emit SelectionChanged(r0, r1);
    }
}

void LignesMess::NoteCells(int row, int firstCol, int lastCol)
{
    if (m_lot == 0) {
        emit CellsChanged(row, row, firstCol, lastCol);
        return;
    }
    // -1 in m_cellR0 marks that no range is pending.
    if (m_cellR0 < 0) {
        m_cellR0 = m_cellR1 = row;
        m_cellC0 = firstCol;
        m_cellC1 = lastCol;
        return;
    }
    // The range is a bounding rectangle: a change at row 2 column 5 and one at row 8 columns 0–10
    // give rows 2–8, columns 0–10, including unchanged cells.
    m_cellR0 = std::min(m_cellR0, row);
    m_cellR1 = std::max(m_cellR1, row);
    m_cellC0 = std::min(m_cellC0, firstCol);
    m_cellC1 = std::max(m_cellC1, lastCol);
}

void LignesMess::NoteSel(int row)
{
    if (m_lot == 0) {
        emit SelectionChanged(row, row);
        return;
    }
    if (m_selR0 < 0) {
        m_selR0 = m_selR1 = row;
        return;
    }
    m_selR0 = std::min(m_selR0, row);
    m_selR1 = std::max(m_selR1, row);
}
