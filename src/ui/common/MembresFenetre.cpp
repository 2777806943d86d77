/*
 * Keeps a window's members in build order and places its controls from their bounds. A control is
 * placed when it is added, again when SetBornes replaces its bounds, and again when the resize
 * events this list filters on the content move it by its locks. placer converts bounds from
 * content coordinates into the coordinates of the widget's own parent. OrdreClavier walks the same
 * list, container by container, to chain the focus order. The list is a direct child of the window
 * under a fixed name, which is how De finds it.
 */
#include "ui/common/MembresFenetre.h"

#include "ui/common/Controles.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

namespace {
const char *const NomListe = "MembresFenetre";
}

QWidget *MembreFenetre::Widget() const
{
    // Null for a member that is not a control, and null once the object has been destroyed, since
    // Objet is a guarded pointer.
    return Controle ? qobject_cast<QWidget *>(Objet.data()) : nullptr;
}

MembresFenetre::MembresFenetre(QWidget *fenetre, QWidget *contenu, QSize tailleDessin)
    : QObject(fenetre), m_fenetre(fenetre), m_contenu(contenu ? contenu : fenetre), m_taille(tailleDessin)
{
    setObjectName(QLatin1String(NomListe));
    m_contenu->installEventFilter(this);
}

MembresFenetre::~MembresFenetre() = default;

MembresFenetre *MembresFenetre::De(const QWidget *fenetre)
{
    if (!fenetre)
        return nullptr;
    // Only direct children are searched, which matches the constructor making the window the
    // list's parent.
    return fenetre->findChild<MembresFenetre *>(QLatin1String(NomListe), Qt::FindDirectChildrenOnly);
}

void MembresFenetre::ajouterControle(QWidget *w, QWidget *parent, const QString &nom, GenreControle genre,
                                     const Bornes &b, Verrous v, int tab, int index)
{
    // Without a parent, the control goes straight onto the content.
    if (!parent)
        parent = m_contenu;
    if (w->parentWidget() != parent)
        w->setParent(parent);
    w->setObjectName(nom);
    MembreFenetre m;
    m.Nom = nom;
    m.Index = index;
    m.Objet = w;
    m.Controle = true;
    m.Genre = genre;
    m.B = b;
    m.V = v;
    m.Tab = tab;
    // Names are not checked for duplicates; lookups by name and index return the first match.
    m_membres.append(m);
    placer(m_membres.last());
}

void MembresFenetre::ajouterMembre(QObject *o, const QString &nom)
{
    // An object that already has a parent keeps it.
    if (!o->parent())
        o->setParent(m_fenetre);
    o->setObjectName(nom);
    MembreFenetre m;
    m.Nom = nom;
    m.Objet = o;
    m_membres.append(m);
}

int MembresFenetre::IndexDe(const QObject *o) const
{
    for (int i = 0; i < m_membres.size(); ++i)
        if (m_membres.at(i).Objet == o)
            return i;
    return -1;
}

int MembresFenetre::IndexDe(const QString &nom, int index) const
{
    for (int i = 0; i < m_membres.size(); ++i)
        if (m_membres.at(i).Nom == nom && m_membres.at(i).Index == index)
            return i;
    return -1;
}

QObject *MembresFenetre::Objet(const QString &nom, int index) const
{
    const int i = IndexDe(nom, index);
    return i >= 0 ? m_membres.at(i).Objet.data() : nullptr;
}

void MembresFenetre::placer(const MembreFenetre &m)
{
    QWidget *w = m.Widget();
    if (!w)
        return;
    QPoint decalage;
    // Bounds count from the content, so a control on a page nested inside it is set in the page's
    // coordinates. For a page at 10,30 in the content, a control bounded at Left 20, Top 40 goes
    // to 10,10. Negative sizes are clamped to 0 only here, not in the bounds that are held.
    if (QWidget *parent = w->parentWidget(); parent && parent != m_contenu && m_contenu->isAncestorOf(parent))
        decalage = parent->mapTo(m_contenu, QPoint(0, 0));
    w->setGeometry(m.B.Rect().translated(-decalage));
}

Bornes MembresFenetre::BornesDe(const QWidget *w) const
{
    const int i = IndexDe(w);
    return i >= 0 ? m_membres.at(i).B : Bornes{};
}

void MembresFenetre::SetBornes(QWidget *w, const Bornes &b)
{
    const int i = IndexDe(w);
    // A widget that is not in the list is left untouched, which also makes SetTop, SetLeft and
    // SetHeight do nothing for it.
    if (i < 0)
        return;
    m_membres[i].B = b;
    placer(m_membres.at(i));
    // Controls that lie on this one (the pages of a tab panel) follow it.
    for (const MembreFenetre &m : std::as_const(m_membres))
        if (QWidget *x = m.Widget(); x && x != w && w->isAncestorOf(x))
            placer(m);
}

void MembresFenetre::SetTop(QWidget *w, int top)
{
    Bornes b = BornesDe(w);
    b.Top = top;
    SetBornes(w, b);
}

void MembresFenetre::SetLeft(QWidget *w, int left)
{
    Bornes b = BornesDe(w);
    b.Left = left;
    SetBornes(w, b);
}

void MembresFenetre::SetHeight(QWidget *w, int height)
{
    Bornes b = BornesDe(w);
    b.Height = height;
    SetBornes(w, b);
}

void MembresFenetre::Redimensionner(QSize taille)
{
    const int dW = taille.width() - m_taille.width();
    const int dH = taille.height() - m_taille.height();
    // The new size is stored before the early return, so the next resize measures its difference
    // from this one.
    m_taille = taille;
    if (dW == 0 && dH == 0)
        return;
    // In build order, so a container is in place before what lies on it.
    for (MembreFenetre &m : m_membres) {
        if (!m.Controle)
            continue;
        m.B = DeplacerSelonVerrous(m.B, m.V, dW, dH);
        placer(m);
    }
}

bool MembresFenetre::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_contenu && e->type() == QEvent::Resize) {
        const QSize avant = m_taille;
        Redimensionner(static_cast<QResizeEvent *>(e)->size());
        // ApresRedimension runs only when the stored size really changed.
        if (avant != m_taille && ApresRedimension)
            ApresRedimension();
    }
    // The event is passed on, so the content still handles its own resize.
    return QObject::eventFilter(o, e);
}

void MembresFenetre::OrdreClavier()
{
    QList<QWidget *> ordre;
    std::function<void(QWidget *)> parcourir = [&](QWidget *conteneur) {
        QList<const MembreFenetre *> ici;
        for (const MembreFenetre &m : std::as_const(m_membres))
            if (QWidget *w = m.Widget(); w && w->parentWidget() == conteneur)
                ici.append(&m);
        // The sort is stable, so equal Tab numbers keep build order, and a Tab of -1 sorts before
        // every numbered control.
        std::stable_sort(ici.begin(), ici.end(),
                         [](const MembreFenetre *a, const MembreFenetre *b) { return a->Tab < b->Tab; });
        for (const MembreFenetre *m : std::as_const(ici)) {
            QWidget *w = m->Widget();
            if (w->focusPolicy() & Qt::TabFocus)
                ordre.append(w);
            // A panel's pages are walked even when the panel itself takes no focus, so their
            // controls come right after it.
            if (auto *panel = qobject_cast<TabPanel *>(w))
                for (int p = 0; p < panel->PageCount(); ++p)
                    parcourir(panel->Page(p));
        }
    };
    parcourir(m_contenu);
    // Each focusable control is chained to the one before it; with fewer than two, nothing
    // changes.
    for (int i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre.at(i - 1), ordre.at(i));
}
