#pragma once

// The program's one menu bar, with its four menus: File, Edit, Window and
// Help. It is built once and sits on the main window (this platform has no
// menu bar of its own outside the windows); Ctrl stands for the command key.
//
// Every item is a QAction named after its item, found again by that name.
// Ten items carry the program's commands: their handlers are registered by
// item name (SetHandler) and run only while the item is enabled. Before a
// menu is shown and before a shortcut is acted on, the enabling event
// (SetEnablingEvent) sets which of the ten are enabled. The edit items act on
// the focused text control; the quit item asks the application to quit.

#include <QMenuBar>

#include <functional>

class QAction;
class QMenu;

class MenuBar1 : public QMenuBar
{
    Q_OBJECT
public:
    // The one menu bar, built at the first call; built again if the window it
    // was given to has gone.
    static MenuBar1 *Instance();
    static bool Exists();

    // The ten command items, in the order they are enabled.
    static const QStringList &ItemsCommandes();

    // An item by its name, in the current menu bar; null when there is none.
    static QAction *Item(const QString &nom);

    // The item accessors.
    static QAction *Fich_Relever();
    static QAction *Fich_Purger();
    static QAction *FichierStop();
    static QAction *FichierFermer();
    static QAction *FichierQuitter();
    static QAction *AppleAPropos();
    static QAction *AppleVMaJ();
    static QAction *ApplePrefs();
    static QAction *WinProgMenu();
    static QAction *WinLogMenu();
    static QAction *AideAide();

    // Registers the handler of a command item: it runs when the item is
    // chosen or its shortcut typed, and returns whether it handled the
    // command.
    void SetHandler(const QString &nom, std::function<bool()> handler);
    // The enabling event.
    void SetEnablingEvent(std::function<void()> event);
    // Raises the enabling event now.
    void RefreshMenuItems();

    // Runs the handler registered under the item's name, as choosing the
    // item does. False when none is registered.
    bool Executer(const QString &nom);

    explicit MenuBar1(QWidget *parent = nullptr);
    ~MenuBar1() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    QMenu *menu(const QString &nom, const QString &caption);
    QAction *item(QMenu *menu, const QString &nom, const QString &caption, const QString &shortcut);
    void separateur(QMenu *menu, const QString &nom);

    QHash<QString, std::function<bool()>> m_handlers;
    std::function<void()> m_enabling;
};
