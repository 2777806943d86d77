/*
 * Builds the program's single menu bar, keeps it in a guarded global pointer, and routes its items
 * by object name. The constructor builds the four menus through menu, item and separateur. Command
 * items start disabled and call Executer, which looks up the handler registered with SetHandler.
 * The callback set with SetEnablingEvent runs before each menu shows and, through an
 * application-wide event filter, before any shortcut is matched, so it must be set before those
 * states matter.
 */
#include "ui/main/MenuBar1.h"

#include "util/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// A QPointer reads null once the bar has been deleted, which Instance, Exists and Item rely on
// instead of a dangling pointer.
QPointer<MenuBar1> g_instance;

// The edit items act on the focused text control, as its own keys would.
void editer(const QString &nom)
{
    // Any other focused widget, or none, leaves the edit item with no effect.
    QWidget *w = QApplication::focusWidget();
    if (auto *l = qobject_cast<QLineEdit *>(w)) {
        if (nom == QLatin1String("EditCut"))
            l->cut();
        else if (nom == QLatin1String("EditCopy"))
            l->copy();
        else if (nom == QLatin1String("EditPaste"))
            l->paste();
        else if (nom == QLatin1String("EditClear"))
            l->del();
        else if (nom == QLatin1String("EditSelectAll"))
            l->selectAll();
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        // For a text edit, EditClear removes only the selection; with nothing selected it changes
        // nothing.
        if (nom == QLatin1String("EditCut"))
            t->cut();
        else if (nom == QLatin1String("EditCopy"))
            t->copy();
        else if (nom == QLatin1String("EditPaste"))
            t->paste();
        else if (nom == QLatin1String("EditClear"))
            t->textCursor().removeSelectedText();
        else if (nom == QLatin1String("EditSelectAll"))
            t->selectAll();
    }
}

} // namespace

MenuBar1 *MenuBar1::Instance()
{
    if (!g_instance)
        g_instance = new MenuBar1;
    return g_instance;
}

bool MenuBar1::Exists()
{
    return !g_instance.isNull();
}

const QStringList &MenuBar1::ItemsCommandes()
{
    // A function-local static built on the first call; item() consults it to decide which actions
    // become command items, and FichierQuitter is not among them.
    static const QStringList noms{
        QStringLiteral("Fich_Relever"), QStringLiteral("Fich_Purger"), QStringLiteral("FichierStop"),
        QStringLiteral("FichierFermer"), QStringLiteral("AppleAPropos"), QStringLiteral("AppleVMaJ"),
        QStringLiteral("ApplePrefs"), QStringLiteral("WinProgMenu"), QStringLiteral("WinLogMenu"),
        QStringLiteral("AideAide"),
    };
    return noms;
}

QAction *MenuBar1::Item(const QString &nom)
{
    return g_instance ? g_instance->findChild<QAction *>(nom) : nullptr;
}

QAction *MenuBar1::Fich_Relever() { return Item(QStringLiteral("Fich_Relever")); }
QAction *MenuBar1::Fich_Purger() { return Item(QStringLiteral("Fich_Purger")); }
QAction *MenuBar1::FichierStop() { return Item(QStringLiteral("FichierStop")); }
QAction *MenuBar1::FichierFermer() { return Item(QStringLiteral("FichierFermer")); }
QAction *MenuBar1::FichierQuitter() { return Item(QStringLiteral("FichierQuitter")); }
QAction *MenuBar1::AppleAPropos() { return Item(QStringLiteral("AppleAPropos")); }
QAction *MenuBar1::AppleVMaJ() { return Item(QStringLiteral("AppleVMaJ")); }
QAction *MenuBar1::ApplePrefs() { return Item(QStringLiteral("ApplePrefs")); }
QAction *MenuBar1::WinProgMenu() { return Item(QStringLiteral("WinProgMenu")); }
QAction *MenuBar1::WinLogMenu() { return Item(QStringLiteral("WinLogMenu")); }
QAction *MenuBar1::AideAide() { return Item(QStringLiteral("AideAide")); }

MenuBar1::MenuBar1(QWidget *parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // With the native bar off, the bar is drawn inside its window as an ordinary widget.
    setNativeMenuBar(false);
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    // The enabled states are brought up to date before a shortcut is acted
    // on, wherever the keyboard focus is.
    qApp->installEventFilter(this);
}

MenuBar1::~MenuBar1()
{
    // qApp may already be gone when the bar is destroyed during application shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

QMenu *MenuBar1::menu(const QString &nom, const QString &caption)
{
    QMenu *m = addMenu(caption);
    m->setObjectName(nom);
    // The title action gets the menu's name plus "Titre", so it can be found by name too.
    m->menuAction()->setObjectName(nom + QStringLiteral("Titre"));
    // Every menu raises the enabling event just before it opens, so its items show up-to-date
    // states.
    connect(m, &QMenu::aboutToShow, this, &MenuBar1::RefreshMenuItems);
    return m;
}

QAction *MenuBar1::item(QMenu *menu, const QString &nom, const QString &caption, const QString &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(nom);
    a->setVisible(true);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    menu->addAction(a);
    // Only names in ItemsCommandes get this wiring; the edit and quit items are connected by their
    // callers.
    if (ItemsCommandes().contains(nom)) {
        // A command item: enabled only by the enabling event; its shortcut
        // works from every window of the program.
        a->setEnabled(false);
        a->setShortcutContext(Qt::ApplicationShortcut);
        connect(a, &QAction::triggered, this, [this, nom] { Executer(nom); });
    }
    return a;
}

void MenuBar1::separateur(QMenu *menu, const QString &nom)
{
    QAction *s = menu->addSeparator();
    s->setObjectName(nom);
}

void MenuBar1::Untitled0()
{
    using namespace Localisation;
    QMenu *m = menu(QStringLiteral("FichMenu"), Menu_Fichier());
    item(m, QStringLiteral("Fich_Relever"), Btn_Relever(), QStringLiteral("Ctrl+N"));
    item(m, QStringLiteral("Fich_Purger"), Btn_Purger(), QStringLiteral("Ctrl+K"));
    item(m, QStringLiteral("FichierStop"), Btn_Arreter(), QStringLiteral("Ctrl+."));
    separateur(m, QStringLiteral("UntitledSeparator0"));
    item(m, QStringLiteral("FichierFermer"), Menu_Fichier_CloseWin(), QStringLiteral("Ctrl+W"));
    separateur(m, QStringLiteral("UntitledSeparator2"));
    // The quit item is not a command item: it stays enabled and gets its own connection to
    // Executer below.
    QAction *quitter = item(m, QStringLiteral("FichierQuitter"), QStringLiteral("E&xit"), QString());
    quitter->setMenuRole(QAction::QuitRole);
    connect(quitter, &QAction::triggered, this, [this] { Executer(QStringLiteral("FichierQuitter")); });
}

void MenuBar1::Untitled1()
{
    using namespace Localisation;
    QMenu *m = menu(QStringLiteral("EditMenu"), Menu_Edit());
    // Names and shortcuts are paired here while captions sit in a separate list; the two must stay
    // aligned by index.
    const QList<std::pair<QString, QString>> edition{
        {QStringLiteral("EditCut"), QStringLiteral("Ctrl+X")},
        {QStringLiteral("EditCopy"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("EditPaste"), QStringLiteral("Ctrl+V")},
        {QStringLiteral("EditClear"), QString()},
        {QStringLiteral("EditSelectAll"), QStringLiteral("Ctrl+A")},
    };
    const QStringList captions{Menu_EditCut(), Menu_EditCopy(), Menu_EditPaste(), Menu_EditClear(),
                               Menu_EditSelectAll()};
    for (int i = 0; i < edition.size(); ++i) {
        const QString nom = edition.at(i).first;
        QAction *a = item(m, nom, captions.at(i), edition.at(i).second);
        // Edit items are not command items, so they stay enabled and call editer directly, never a
        // registered handler.
        connect(a, &QAction::triggered, this, [nom] { editer(nom); });
    }
    separateur(m, QStringLiteral("UntitledSeparator1"));
    item(m, QStringLiteral("AppleAPropos"), Menu_AppleApropos(), QString())->setMenuRole(QAction::AboutRole);
    item(m, QStringLiteral("AppleVMaJ"), Menu_AppleVMaJ(), QString())->setMenuRole(QAction::ApplicationSpecificRole);
    separateur(m, QStringLiteral("UntitledSeparator"));
    item(m, QStringLiteral("ApplePrefs"), Menu_Preferences_ItemText(), QString())
        ->setMenuRole(QAction::PreferencesRole);
}

void MenuBar1::Untitled2()
{
    using namespace Localisation;
    QMenu *m = menu(QStringLiteral("WinMenu"), Menu_Window());
    // The product's name, whatever the language.
    item(m, QStringLiteral("WinProgMenu"), QStringLiteral("Sordane"), QString())->setCheckable(true);
    // Both window items are checkable command items, so they start unchecked and disabled.
    item(m, QStringLiteral("WinLogMenu"), Menu_WinLog(), QString())->setCheckable(true);
}

void MenuBar1::Untitled3()
{
    using namespace Localisation;
    QMenu *m = menu(QStringLiteral("AideMenu"), Menu_Aide());
    item(m, QStringLiteral("AideAide"), Menu_AideAide(), QStringLiteral("Ctrl+?"));
}

void MenuBar1::SetHandler(const QString &nom, std::function<bool()> handler)
{
    // Registering a name again replaces its earlier handler.
    m_handlers.insert(nom, std::move(handler));
}

void MenuBar1::SetEnablingEvent(std::function<void()> event)
{
    m_enabling = std::move(event);
}

void MenuBar1::RefreshMenuItems()
{
    // Nothing happens until an enabling event has been set.
    if (m_enabling)
        m_enabling();
}

bool MenuBar1::Executer(const QString &nom)
{
    const auto h = m_handlers.constFind(nom);
    // An unknown name and an empty std::function both count as unhandled and return false without
    // calling anything.
    if (h == m_handlers.cend() || !*h)
        return false;
    return (*h)();
}

bool MenuBar1::eventFilter(QObject *o, QEvent *e)
{
    // ShortcutOverride reaches the focus widget before Qt matches a shortcut, so the enabled
    // states are refreshed in time for the shortcut to act; the event itself is passed on
    // unchanged.
    if (e->type() == QEvent::ShortcutOverride && m_enabling)
        m_enabling();
    return QMenuBar::eventFilter(o, e);
}
