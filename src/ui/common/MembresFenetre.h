#pragma once

// The named members of a window, in the order the window builds them, and the
// anchored geometry of its controls.
//
// Every window of the program builds its controls through this list: each
// control is added under its name with its kind, its bounds (left, top, width,
// height from the top left corner of the window's content, also on a page of
// a tab panel), its locks and its place in the keyboard order. The list places
// it there at once and, whenever the content changes size, moves and
// stretches it by its locks (ui/common/GeomAncree.h). No layouts: a control is
// exactly where its bounds say. Timers, threads and sockets are members too,
// but not controls: they have no bounds and no help tag.
//
// The shared window helpers (ui/common/FnctsFenetres.h) walk this list.

#include "ui/common/GeomAncree.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;

enum class GenreControle {
    TabPanel,
    Listbox,
    Label,
    TextArea,
    TextField,
    BevelButton,
    PushButton,
    PopupMenu,
    CheckBox,
    Canvas,
    ProgressWheel,
    ProgressBar,
    Slider,
    UpDownArrows,
    Autre,
};

struct MembreFenetre {
    QString Nom;
    int Index = -1; // place in a control array; -1 for a lone control
    QPointer<QObject> Objet;
    bool Controle = false;
    GenreControle Genre = GenreControle::Autre;
    Bornes B;
    Verrous V;
    int Tab = -1; // place in the keyboard order within its container; -1: none

    QWidget *Widget() const;
};

class MembresFenetre : public QObject
{
    Q_OBJECT
public:
    // `contenu` is the widget the bounds count from (the window itself, or the
    // central widget of a main window); `tailleDessin` the content size the
    // bounds are given for.
    MembresFenetre(QWidget *fenetre, QWidget *contenu, QSize tailleDessin);
    ~MembresFenetre() override;

    // The list of a window; null for a window built without one.
    static MembresFenetre *De(const QWidget *fenetre);

    QWidget *Fenetre() const { return m_fenetre; }
    QWidget *Contenu() const { return m_contenu; }

    // Adds a control under `nom` as a child of `parent` (the content, a page of
    // a tab panel…) and places it. The control's objectName becomes `nom`.
    template <class W>
    W *Controle(W *w, QWidget *parent, const QString &nom, GenreControle genre, const Bornes &b, Verrous v,
                int tab = -1, int index = -1)
    {
        ajouterControle(w, parent, nom, genre, b, v, tab, index);
        return w;
    }

    // Adds a member that is not a control (timer, thread, socket); the window
    // becomes its parent.
    template <class O>
    O *Membre(O *o, const QString &nom)
    {
        ajouterMembre(o, nom);
        return o;
    }

    int Nombre() const { return int(m_membres.size()); }
    const MembreFenetre &At(int i) const { return m_membres.at(i); }
    // Position of a member in the list; -1 when absent.
    int IndexDe(const QObject *o) const;
    int IndexDe(const QString &nom, int index = -1) const;
    QObject *Objet(const QString &nom, int index = -1) const;

    // The bounds a control holds (a size may be negative while the window is
    // very small); moving it through SetBornes keeps them, so its locks go on
    // from its new place.
    Bornes BornesDe(const QWidget *w) const;
    void SetBornes(QWidget *w, const Bornes &b);
    void SetTop(QWidget *w, int top);
    void SetLeft(QWidget *w, int left);
    void SetHeight(QWidget *w, int height);

    // The content size the bounds stand for now.
    QSize Taille() const { return m_taille; }
    // Moves and stretches every control by its locks for a content of `taille`.
    // Runs by itself when the content is resized, then calls ApresRedimension.
    void Redimensionner(QSize taille);
    std::function<void()> ApresRedimension;

    // Chains the keyboard order of the controls that take the focus: within
    // each container by their Tab numbers (then build order), a tab panel's
    // pages right after the panel.
    void OrdreClavier();

    // The control nudge is done (it is done once per window, however many
    // times the window is shown).
    bool Decale() const { return m_decale; }
    void SetDecale() { m_decale = true; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ajouterControle(QWidget *w, QWidget *parent, const QString &nom, GenreControle genre, const Bornes &b,
                         Verrous v, int tab, int index);
    void ajouterMembre(QObject *o, const QString &nom);
    void placer(const MembreFenetre &m);

    QWidget *m_fenetre;
    QWidget *m_contenu;
    QSize m_taille;
    QList<MembreFenetre> m_membres;
    bool m_decale = false;
};
