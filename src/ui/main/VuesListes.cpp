/*
 * Keeps a QTableView in step with a LignesMess store, and word-list controls in step with Dico
 * stores. A selection change made by the user reaches the store through versStore. Store signals
 * come back through depuisStore, and m_synchro stops each direction from echoing into the other.
 * Column widths are held as LargeurColonne entries and turned into pixels by appliquerLargeurs on
 * every change of widths, size or minimum. Rows noted between AboutToAppend and the next
 * doItemsLayout are the only ones repainted. avantTri and apresTri bracket a store sort so the
 * watched row keeps its place. LierDico gives a word list the same two-way selection sync.
 */
#include "ui/main/VuesListes.h"

#include "classify/Dico.h"
#include "classify/LignesMess.h"
#include "ui/main/BarreDefilement.h"
#include "ui/main/ModelesListes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// The state dot stands alone in the middle of its cell.
class DelegatePoint : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first. Only then are the alignment overridden and, for a cell
    // without text, the display feature dropped, so the icon alone gets the cell.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationAlignment = Qt::AlignCenter;
        if (option->text.isEmpty()) {
            option->features &= ~QStyleOptionViewItem::HasDisplay;
            // boundedTo takes the smaller value of each side: an 8 by 18 cell gives an 8 by 10
            // dot, and a 30 by 18 cell gives 10 by 10.
            option->decorationSize = option->rect.size().boundedTo(QSize(10, 10));
        }
    }
};

} // namespace

VueListeMessages::VueListeMessages(QWidget *parent) : QTableView(parent)
{
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    // Always shown, so the scroll bar width that appliquerLargeurs subtracts from the room is
    // really taken, and the computed widths fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each row appended during a retrieval moves its range.
    setVerticalScrollBar(new BarreDefilement(Qt::Vertical));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view never sorts the model itself. A heading click goes through clicEntete to the store,
    // which reorders its own rows.
    setSortingEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(false);
    // No sort arrow: it would take the narrow headings' room ("•", "No", "ID").
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // Only the dot column gets the centring delegate; every other column keeps the default one.
    setItemDelegateForColumn(ColPoint, new DelegatePoint(this));

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &VueListeMessages::clicEntete);

    // A column the user drags keeps the width he gave it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int largeur) {
        // m_applique is set while appliquerLargeurs resizes sections, so its own resizes are not
        // taken for the user's. Invisible columns, and columns with no width entry, are skipped.
        if (m_applique || col < 0 || col >= m_largeurs.size() || m_invisibles.contains(col))
            return;
        // The entry is replaced by the dragged pixel width, so later calls of appliquerLargeurs
        // (on resize or a minimum change) work from what the user chose.
        m_largeurs[col] = LargeurColonne{false, double(largeur)};
    });
}

void VueListeMessages::SetLignes(LignesMess &lignes)
{
    // setModel installs a new selection model without deleting the old one. The old selection
    // model and the old model are therefore taken first, and deleted only once the view no longer
    // points to them.
    QItemSelectionModel *ancien = selectionModel();
    ModeleLignesMess *ancienModele = m_modele;
    m_modele = new ModeleLignesMess(lignes, this);
    setModel(m_modele);
    delete ancien;
    delete ancienModele;

    // Connected after setModel, because the selection model it targets is the one setModel just
    // created.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &VueListeMessages::versStore);
    connect(&lignes, &LignesMess::SelectionChanged, this, &VueListeMessages::depuisStore);
    // Copies the selection of every row from the store. Used after a reset, and once at the end of
    // this call.
    auto tout = [this] {
        if (m_modele)
            depuisStore(0, m_modele->Lignes().ListCount() - 1);
    };
    connect(&lignes, &LignesMess::Reset, this, tout);
    // A reset must not be taken for an append by the next doItemsLayout, so the full layout is
    // forced.
    connect(&lignes, &LignesMess::AboutToReset, this, [this] { m_layoutEntier = true; });
    connect(&lignes, &LignesMess::AboutToSort, this, [this] {
        m_layoutEntier = true;
        avantTri();
    });
    connect(&lignes, &LignesMess::Sorted, this, &VueListeMessages::apresTri);
    connect(&lignes, &LignesMess::AboutToAppend, this, [this](int first, int) {
        // Keeps the lowest first row since the last layout. Appends starting at 10 and then at 15
        // leave 10, so one partial repaint covers both.
        if (m_ajoutes < 0 || first < m_ajoutes)
            m_ajoutes = first;
    });
    connect(&lignes, &LignesMess::Appended, this, [this](int first, int last) { depuisStore(first, last); });
    connect(&lignes, &LignesMess::ScrollRequested, this, [this](int row) {
        if (!m_modele || m_modele->rowCount() == 0)
            return;
        // A row past the end scrolls to the bottom. A negative row is raised to 0 and shown at the
        // top.
        if (row >= m_modele->rowCount())
            scrollToBottom();
        else
            scrollTo(m_modele->index(qMax(0, row), ColNo), QAbstractItemView::PositionAtTop);
    });
    // The new model's columns get their widths before the whole selection is pulled from the
    // store.
    appliquerLargeurs();
    tout();
}

void VueListeMessages::doItemsLayout()
{
    // Both flags are read and reset together, so each layout consumes exactly what was noted since
    // the previous one.
    const int premiere = std::exchange(m_ajoutes, -1);
    const bool entier = std::exchange(m_layoutEntier, false);
    if (entier || premiere < 0 || !m_modele) {
        QTableView::doItemsLayout();
        return;
    }
    // Rows were only appended: the base layout would repaint the whole
    // list. Its own full update is held back; what changed is painted.
    QWidget *vue = viewport();
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    // The previous updates-disabled state is kept and restored, so a viewport that was already
    // held back stays held back.
    const bool retenu = vue->testAttribute(Qt::WA_UpdatesDisabled);
    vue->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    vue->setAttribute(Qt::WA_UpdatesDisabled, retenu);
    // Comparing the scroll values from before and after the base layout tells whether the visible
    // rows shifted.
    if (h != horizontalScrollBar()->value() || v != verticalScrollBar()->value()) {
        // The rows shown moved meanwhile: everything is painted again.
        vue->update();
        return;
    }
    // The area from the top of the first appended row to the bottom of the viewport is repainted.
    // When that row lies below the view, nothing is painted, since the new rows are out of sight.
    const int y = rowViewportPosition(premiere);
    if (y >= 0 && y < vue->height())
        vue->update(QRect(0, y, vue->width(), vue->height() - y));
    else if (y < 0)
        vue->update(); // a row above the view: not a plain append
}

void VueListeMessages::clicEntete(int colonne)
{
    // The list's own heading behaviour. While a run is under way the rows
    // keep their number order whatever the heading says.
    if (!m_modele)
        return;
    // The store decides the sort column and direction. Its AboutToSort and Sorted signals bring
    // avantTri and apresTri around the reorder.
    m_modele->Lignes().ClicEntete(colonne);
}

void VueListeMessages::avantTri()
{
    // Cleared first, so a sort with no row in view leaves apresTri with nothing to restore.
    m_suivie = -1;
    if (!m_modele)
        return;
    const int n = m_modele->rowCount();
    int row = currentIndex().row();
    if (row < 0 || row >= n || !m_modele->Lignes().Selected(row))
        row = m_modele->Lignes().LastSelected();
    if (row < 0)
        return;
    // Pending geometry is computed now, so visualRect gives the row's real place.
    executeDelayedItemsLayout();
    const QRect r = visualRect(m_modele->index(row, ColNo));
    if (r.bottom() < 0 || r.top() >= viewport()->height())
        return; // out of view: the sort leaves the scroll where it is
    m_suivie = row;
    // In per-item mode the scroll value is the top row's index: row 40 with value 30 gives an
    // offset of 10 rows. In per-pixel mode the offset is the row's top in viewport pixels.
    m_decalage = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? row - verticalScrollBar()->value()
                                                                          : r.top();
}

void VueListeMessages::apresTri(const QList<int> &ancienVersNouveau)
{
    const int ancienne = std::exchange(m_suivie, -1);
    if (!m_modele || ancienne < 0 || ancienne >= ancienVersNouveau.size())
        return;
    // The store's map gives each old row its new index. A row that stayed where it was needs no
    // scrolling.
    const int row = ancienVersNouveau.at(ancienne);
    if (row == ancienne)
        return;
    // The rows are as many as before: the scroll range still holds.
    executeDelayedItemsLayout();
    const QModelIndex i = m_modele->index(row, ColNo);
    if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        verticalScrollBar()->setValue(row - m_decalage);
    else
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visualRect(i).top() - m_decalage);
    // Near either end the range stops short of that place.
    scrollTo(i, QAbstractItemView::EnsureVisible);
}

void VueListeMessages::AllerA(int row)
{
    if (!m_modele || row < 0 || row >= m_modele->rowCount())
        return;
    const QModelIndex i = m_modele->index(row, ColNo);
    // The selection change reaches the store through versStore, just as a click would.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void VueListeMessages::versStore(const QItemSelection &choisies, const QItemSelection &otees)
{
    // Set while the view is being updated from the store, so that change is not written back.
    if (m_synchro || !m_modele)
        return;
    m_synchro = true;
    LignesMess &l = m_modele->Lignes();
    {
        // All changes from both loops are made while one LignesMess::Lot on the store is alive.
        LignesMess::Lot lot(l);
        // Deselected rows are handled first, their final state read from the selection model
        // rather than assumed false. Each newly selected row is then set true, so a row found in
        // both ends up selected.
        for (const QItemSelectionRange &r : otees)
            for (int row = r.top(); row <= r.bottom(); ++row)
                l.SetSelected(row, selectionModel()->isRowSelected(row));
        for (const QItemSelectionRange &r : choisies)
            for (int row = r.top(); row <= r.bottom(); ++row)
                l.SetSelected(row, true);
    }
    m_synchro = false;
}

void VueListeMessages::depuisStore(int premiere, int derniere)
{
    if (m_synchro || !m_modele)
        return;
    const LignesMess &l = m_modele->Lignes();
    // Clamped to the store's rows. A reset of an empty store calls this with 0 and -1, and it
    // returns here.
    premiere = qMax(0, premiere);
    derniere = qMin(derniere, l.ListCount() - 1);
    if (derniere < premiere)
        return;
    const int derniereCol = m_modele->columnCount() - 1;
    QItemSelection choisir, oter;
    for (int row = premiere; row <= derniere; ++row) {
        // Each row's range spans every column, matching the row-wise selection behaviour.
        const QItemSelectionRange r(m_modele->index(row, 0), m_modele->index(row, derniereCol));
        (l.Selected(row) ? choisir : oter).append(r);
    }
    m_synchro = true;
    // Deselecting before selecting leaves every row in the state the store holds.
    selectionModel()->select(oter, QItemSelectionModel::Deselect);
    selectionModel()->select(choisir, QItemSelectionModel::Select);
    m_synchro = false;
}

int VueListeMessages::ColumnCount() const
{
    return m_modele ? m_modele->columnCount() : 0;
}

bool VueListeMessages::SetColumnWidths(const QString &texte)
{
    const auto largeurs = LireLargeurs(texte);
    // A text that cannot be read leaves the current widths as they were.
    if (!largeurs)
        return false;
    m_largeurs = *largeurs;
    appliquerLargeurs();
    return true;
}

QString VueListeMessages::ColumnWidths() const
{
    return TexteLargeurs(m_largeurs);
}

void VueListeMessages::SetColonneInvisible(int colonne)
{
    m_invisibles.insert(colonne);
    appliquerLargeurs();
}

void VueListeMessages::SetMinimumLargeur(int pixels)
{
    m_minimum = pixels;
    // The header's minimum is set too, so drags cannot go below it. The widths are then applied
    // again, so columns narrower than the minimum grow.
    horizontalHeader()->setMinimumSectionSize(pixels);
    appliquerLargeurs();
}

void VueListeMessages::appliquerLargeurs()
{
    if (!m_modele)
        return;
    // The room of the rows: the list less its border and its scroll bar,
    // from the list's own size so that a hidden window computes it too.
    const int dispo = width() - 2 * frameWidth()
                      - (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width());
    // A negative room, from a very narrow list, is passed on as 0.
    const QList<int> px = CalculerLargeurs(m_largeurs, qMax(0, dispo));
    m_applique = true;
    for (int col = 0; col < m_modele->columnCount(); ++col) {
        // Columns beyond the computed list take the header's default width.
        const int w = col < px.size() ? px.at(col) : horizontalHeader()->defaultSectionSize();
        // An invisible column, or one computed at zero or less, is hidden rather than resized.
        const bool cachee = m_invisibles.contains(col) || w <= 0;
        setColumnHidden(col, cachee);
        if (!cachee)
            horizontalHeader()->resizeSection(col, qMax(w, m_minimum));
    }
    m_applique = false;
}

void VueListeMessages::keyPressEvent(QKeyEvent *e)
{
    // A handler that returns true takes the key, and the table's own key handling is skipped.
    if (KeyDown && KeyDown(e)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void VueListeMessages::mousePressEvent(QMouseEvent *e)
{
    // When the cell-click handler takes the click, the table neither moves the current row nor
    // changes the selection.
    if (!PasserClicCellule(this, e, CellClick))
        QTableView::mousePressEvent(e);
}

void VueListeMessages::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The base handling runs first, so the row under the pointer is already selected when the
    // handler is called.
    QTableView::mouseDoubleClickEvent(e);
    // Also below the rows: with no single selected row the handler refuses.
    if (DoubleClick && e->button() == Qt::LeftButton)
        DoubleClick();
}

void VueListeMessages::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // The room for the columns depends on the list's width, so every resize recomputes the widths.
    appliquerLargeurs();
}

void VueListeMessages::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        m_layoutEntier = true;
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Rows as high as the text needs.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    }
}

// --- word lists ----------------------------------------------------------------

void LierDico(ListBox *liste, Dico &dico)
{
    auto *modele = new ModeleDico(dico, liste);
    // As in SetLignes, the old selection model survives setModel and is deleted by hand
    // afterwards.
    QItemSelectionModel *ancien = liste->selectionModel();
    liste->setModel(modele);
    delete ancien;

    // The flag lives on the heap, shared by both lambdas, because it must outlast this function.
    auto synchro = std::make_shared<bool>(false);
    QItemSelectionModel *sel = liste->selectionModel();
    QObject::connect(sel, &QItemSelectionModel::selectionChanged, liste, [&dico, sel, synchro] {
        if (*synchro)
            return;
        *synchro = true;
        // Every row's state is copied from the view, not only the rows in the changed ranges.
        for (int row = 0; row < dico.Count(); ++row)
            dico.SetSelected(row, sel->isRowSelected(row));
        *synchro = false;
    });
    auto depuisDico = [&dico, modele, sel, synchro] {
        if (*synchro)
            return;
        *synchro = true;
        QItemSelection choisir;
        for (int row = 0; row < dico.Count(); ++row)
            if (dico.Selected(row))
                choisir.select(modele->index(row), modele->index(row));
        // ClearAndSelect replaces the view's whole selection with the store's selected rows.
        sel->select(choisir, QItemSelectionModel::ClearAndSelect);
        *synchro = false;
    };
    QObject::connect(&dico, &Dico::SelectionChanged, liste, depuisDico);
    QObject::connect(&dico, &Dico::Reset, liste, depuisDico);
    QObject::connect(&dico, &Dico::Appended, liste, depuisDico);
    // Brings the view to the store's selection once, before any signal arrives.
    depuisDico();
}
