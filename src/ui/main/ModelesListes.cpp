/*
 * Exposes two data sources to Qt views: ModeleLignesMess shows a LignesMess as a table of
 * NbColMess columns, and ModeleDico shows a Dico as a list. Neither model keeps rows of its own.
 * Each relays the source's reset, append, change and sort signals as the matching model
 * notifications and reads cells from the source on demand. The source must therefore emit each
 * about-to signal before it changes and the completion signal after.
 */
#include "ui/main/ModelesListes.h"

#include "classify/Dico.h"
#include "classify/LignesMess.h"
#include "core/Ressources.h"
#include "util/TexteAffiche.h"

#include <QIcon>

// --- ModeleLignesMess --------------------------------------------------------

ModeleLignesMess::ModeleLignesMess(LignesMess &lignes, QObject *parent)
    : QAbstractTableModel(parent), m_lignes(lignes), m_alignements(NbColMess, Qt::AlignLeft | Qt::AlignVCenter)
{
    connect(&m_lignes, &LignesMess::AboutToReset, this, [this] { beginResetModel(); });
    connect(&m_lignes, &LignesMess::Reset, this, [this] { endResetModel(); });
    connect(&m_lignes, &LignesMess::AboutToAppend, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&m_lignes, &LignesMess::Appended, this, [this] { endInsertRows(); });
    connect(&m_lignes, &LignesMess::CellsChanged, this, [this](int r0, int r1, int c0, int c1) {
        // A change reported on an empty list or with reversed rows is dropped, and bounds are
        // clamped: (2, 99, -1, 99) on 10 rows marks rows 2 to 9 in every column.
        if (r0 < 0 || r1 < r0 || m_lignes.ListCount() == 0)
            return;
        r1 = qMin(r1, m_lignes.ListCount() - 1);
        Q_EMIT dataChanged(index(r0, qMax(0, c0)), index(r1, qMin(c1, NbColMess - 1)));
    });
    // A sort is a layout change rather than a reset, so views keep their selections and current
    // rows, which trie moves afterwards.
    connect(&m_lignes, &LignesMess::AboutToSort, this, [this] { Q_EMIT layoutAboutToBeChanged(); });
    connect(&m_lignes, &LignesMess::Sorted, this, &ModeleLignesMess::trie);
}

void ModeleLignesMess::trie(const QList<int> &ancienVersNouveau)
{
    // Selections and current rows follow their rows to their new places.
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (const QModelIndex &i : avant) {
        const int r = i.row();
        // A row outside the map keeps its number; with the map {2,0,1}, an index at row 0 moves to
        // row 2.
        const int n = (r >= 0 && r < ancienVersNouveau.size()) ? ancienVersNouveau.at(r) : r;
        apres.append(index(n, i.column()));
    }
    changePersistentIndexList(avant, apres);
    Q_EMIT layoutChanged();
}

void ModeleLignesMess::SetTitres(const QStringList &titres)
{
    m_titres = titres;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, NbColMess - 1);
}

void ModeleLignesMess::SetAlignement(int colonne, Qt::Alignment alignement)
{
    if (colonne < 0 || colonne >= NbColMess)
        return;
    // Only the alignment role is reported, so views update alignment without fetching the text
    // again.
    m_alignements[colonne] = alignement;
    if (m_lignes.ListCount() > 0)
        Q_EMIT dataChanged(index(0, colonne), index(m_lignes.ListCount() - 1, colonne),
                           {Qt::TextAlignmentRole});
}

int ModeleLignesMess::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lignes.ListCount();
}

int ModeleLignesMess::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(NbColMess);
}

QVariant ModeleLignesMess::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.ListCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // A cell is laid out whole at each paint: a huge one is shown cut.
        return TexteAffiche::Cellule(m_lignes.Cell(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignements.at(index.column()));
    case Qt::DecorationRole:
        // Only the point column carries an icon, chosen from the row's state; any other state
        // shows none.
        if (index.column() == ColPoint) {
            const QIcon *icone = nullptr;
            switch (m_lignes.RowPicture(index.row())) {
            case EtatSpam: icone = Ressources::PtitPointRouge(); break;
            case EtatInco: icone = Ressources::PtitPointGris(); break;
            case EtatConnu: icone = Ressources::PtitPointVert(); break;
            default: break;
            }
            if (icone)
                return *icone;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModeleLignesMess::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= NbColMess)
        return QVariant();
    // value() gives an empty string for a section with no title, so a list shorter than the column
    // count is allowed.
    if (role == Qt::DisplayRole)
        return m_titres.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignements.at(section));
    return QVariant();
}

// --- ModeleDico --------------------------------------------------------------

ModeleDico::ModeleDico(Dico &dico, QObject *parent) : QAbstractListModel(parent), m_dico(dico)
{
    connect(&m_dico, &Dico::AboutToReset, this, [this] { beginResetModel(); });
    connect(&m_dico, &Dico::Reset, this, [this] { endResetModel(); });
    connect(&m_dico, &Dico::AboutToAppend, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&m_dico, &Dico::Appended, this, [this] { endInsertRows(); });
}

int ModeleDico::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dico.Count();
}

QVariant ModeleDico::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Only display text is given, and each entry is shortened the same way as the table's cells.
    return TexteAffiche::Cellule(m_dico.Entree(index.row()));
}
