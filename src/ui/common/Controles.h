#pragma once

// The kinds of controls the program's windows are built from, on top of the
// Qt widgets. Each one exposes its events as hooks named after them, which a
// window binds to its handlers (`ListBoxMessages_CellClick` and so on); a
// hook left empty does nothing. Hooks that return a Boolean tell whether the
// handler took the event over: False lets the widget's own handling go on.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMenu;
class QAction;
class QTabBar;
class QComboBox;

namespace platform {
class SpellHighlighter;
}

// A bevel button: never takes the keyboard focus, and its down state
// (`Value`) is set by the program only: a click alone does not change it.
class BevelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BevelButton(const QString &caption = QString(), QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }

    std::function<void()> MouseExit;

protected:
    void nextCheckState() override {}
    void leaveEvent(QEvent *e) override;
};

// A label that reports the mouse: a press that MouseDown takes over (True)
// brings the drags and the release of that press.
class StaticText : public QLabel
{
    Q_OBJECT
public:
    explicit StaticText(const QString &text = QString(), QWidget *parent = nullptr);

    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    bool m_suivi = false;
};

// A one-line text field.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(const QString &text = QString(), QWidget *parent = nullptr);

    // At most `chiffres` digits and nothing else (the masks "999", "999999").
    void SetMasqueChiffres(int chiffres);

    std::function<void()> GotFocus;

protected:
    void focusInEvent(QFocusEvent *e) override;
};

// A multi-line text area. Mouse positions are relative to the area's text.
class TextArea : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    std::function<bool(int x, int y)> MouseDown;
    // Fills the contextual menu (which holds the area's own items); True shows it.
    std::function<bool(QMenu *menu, int x, int y)> ConstructContextualMenu;
    std::function<bool(QAction *item)> ContextualMenuAction;

    // Spell checking as the user types (for an editable area): wrong words
    // underlined, and the contextual menu of one starts with its suggestions
    // (each replaces it) and "Ajouter au dictionnaire". The program's
    // dictionary is loaded when the area first holds a text.
    void SetVerifOrtho(bool on);
    platform::SpellHighlighter *VerifOrtho() const { return m_ortho; }
    // The property (true) of the menu items the spell checking adds; they
    // do not reach ContextualMenuAction.
    static constexpr const char *ProprieteOrtho = "verifOrtho";

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    // Puts the spelling items of the word at `position` (in the text) at the
    // top of `menu`; nothing when that word is not marked.
    void AjouterMenuOrtho(QMenu *menu, int position);

    platform::SpellHighlighter *m_ortho = nullptr;
    // Where the caret stands just after a letter typed: the word being typed.
    int m_motEnCours = -1;
};

// Hands a click on a cell of `view` to `cellClick` (row, column, and the
// position inside the cell); true when the handler took it.
using CellClickHandler = std::function<bool(int row, int column, int x, int y)>;
bool PasserClicCellule(QAbstractItemView *view, QMouseEvent *e, const CellClickHandler &cellClick);

// A one-column list (the rows come from the model it is given).
class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    CellClickHandler CellClick;
    std::function<bool(QKeyEvent *key)> KeyDown;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// A tab panel whose pages cover the whole panel, so that the controls of a
// page are placed from the window's corner like every other control: a page
// holds no layout and its controls keep the bounds they are given. Only the
// page shown is visible.
class TabPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TabPanel(QWidget *parent = nullptr);

    // One page per title; the titles separated by line ends (CR LF, CR or LF).
    void SetTabDefinition(const QString &titles);
    int PageCount() const { return int(m_pages.size()); }
    QWidget *Page(int i) const { return m_pages.value(i); }
    // The page a control lies on, or -1.
    int PageOf(const QWidget *control) const;

    // The page shown, from 0.
    int Value() const;
    void SetValue(int page);

    QTabBar *TabBar() const { return m_barre; }

Q_SIGNALS:
    void Change();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    void disposer();
    void montrerPage(int page);

    QTabBar *m_barre = nullptr;
    QList<QWidget *> m_pages;
};

// A surface the program paints on.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    std::function<void(QPainter &g)> Paint;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A small turning wheel that says "busy"; it turns only while it shows.
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    QTimer m_tour;
    int m_angle = 0;
};

// A pop-up menu with one row per text.
QComboBox *NouveauPopupMenu(const QStringList &rows, int chosen, QWidget *parent = nullptr);
