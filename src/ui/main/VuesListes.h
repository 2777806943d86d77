#pragma once

// The main window's list controls over their stores: the message list
// (a QTableView over LignesMess) and the word lists (over Dico). The user's
// selection is copied into the store, and a selection the logic changes in the
// store shows in the view. A click on a heading of the message list sorts the
// store on that column, or turns its direction round when it already is the
// sorted one.

#include "ui/common/Controles.h"
#include "ui/common/LargeursColonnes.h"

#include <QSet>
#include <QTableView>

#include <functional>

class Dico;
class LignesMess;
class ModeleDico;
class ModeleLignesMess;

class VueListeMessages : public QTableView
{
    Q_OBJECT
public:
    explicit VueListeMessages(QWidget *parent = nullptr);

    void SetLignes(LignesMess &lignes);
    ModeleLignesMess *Modele() const { return m_modele; }

    int ColumnCount() const;
    // The widths as a text ("20,30,*,2*,…", see ui/common/LargeursColonnes.h).
    // A text that is not a list of widths changes nothing and gives False.
    bool SetColumnWidths(const QString &texte);
    QString ColumnWidths() const;
    // The column has a minimum and a maximum width of 0: it stays hidden
    // whatever width it is given.
    void SetColonneInvisible(int colonne);
    void SetMinimumLargeur(int pixels);
    // Makes `row` the current and only selected row, and shows it.
    void AllerA(int row);

    std::function<bool(QKeyEvent *key)> KeyDown;
    CellClickHandler CellClick;
    std::function<void()> DoubleClick;

    // The layout after rows were appended at the end, and nothing else
    // changed: only the new rows and the scroll range are done, the rows
    // already shown are not painted again.
    void doItemsLayout() override;

protected:
    // Typing never moves the selection by itself.
    void keyboardSearch(const QString &) override {}
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void appliquerLargeurs();
    void versStore(const QItemSelection &choisies, const QItemSelection &otees);
    void depuisStore(int premiere, int derniere);
    void clicEntete(int colonne);
    // Around a sort of the store: the row the user looks at (the current
    // row when it is selected, else the last selected one) keeps its place
    // in the view when it was in view.
    void avantTri();
    void apresTri(const QList<int> &ancienVersNouveau);

    ModeleLignesMess *m_modele = nullptr;
    QList<LargeurColonne> m_largeurs;
    QSet<int> m_invisibles;
    int m_minimum = 0;
    bool m_applique = false;
    bool m_synchro = false;
    // First row appended since the last layout (-1: none); whether anything
    // else asked for a layout since.
    int m_ajoutes = -1;
    bool m_layoutEntier = true;
    // The row followed across a sort and its distance from the top of the
    // view, in rows or pixels as the view scrolls (-1: none).
    int m_suivie = -1;
    int m_decalage = 0;
};

// Shows a word list in a list control and keeps the two selections in step.
void LierDico(ListBox *liste, Dico &dico);
