/*
 * Widgets whose behaviour comes from std::function hooks set by the owning window. Each event
 * handler first offers the event to its hook and passes it to the Qt base class when there is no
 * hook or the hook declines. StaticText tracks an accepted press until a left release, which
 * brings drags and the release to the same label. TabPanel draws a tab bar over pages that fill
 * its whole area and keeps the bar centred whenever its size, font or style changes.
 */
#include "ui/common/Controles.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

// --- BevelButton -------------------------------------------------------------

BevelButton::BevelButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Not auto-default, so Enter in the window never presses this button.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void BevelButton::leaveEvent(QEvent *e)
{
    QPushButton::leaveEvent(e);
    if (MouseExit)
        MouseExit();
}

// --- StaticText --------------------------------------------------------------

StaticText::StaticText(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // No text selection, so presses are not taken by the label's own text handling.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void StaticText::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // A press is tracked only for the left button, and only when MouseDown exists and returns
    // true. Any other press goes to QLabel, and the coordinates given are relative to the label.
    m_suivi = e->button() == Qt::LeftButton && MouseDown && MouseDown(p.x(), p.y());
    if (m_suivi)
        e->accept();
    else
        QLabel::mousePressEvent(e);
}

void StaticText::mouseMoveEvent(QMouseEvent *e)
{
    if (m_suivi) {
        const QPoint p = e->position().toPoint();
        if (MouseDrag)
            MouseDrag(p.x(), p.y());
        e->accept();
        return;
    }
    QLabel::mouseMoveEvent(e);
}

void StaticText::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left release ends tracking; a release of another button goes to QLabel.
    if (m_suivi && e->button() == Qt::LeftButton) {
        m_suivi = false;
        const QPoint p = e->position().toPoint();
        if (MouseUp)
            MouseUp(p.x(), p.y());
        e->accept();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

void StaticText::enterEvent(QEnterEvent *e)
{
    if (MouseEnter)
        MouseEnter();
    QLabel::enterEvent(e);
}

void StaticText::leaveEvent(QEvent *e)
{
    if (MouseExit)
        MouseExit();
    QLabel::leaveEvent(e);
}

// --- TextField ---------------------------------------------------------------

TextField::TextField(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

void TextField::SetMasqueChiffres(int chiffres)
{
    // For example, 4 gives "[0-9]{0,4}": up to four digits and nothing else, with the maximum
    // length matching.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(chiffres)), this));
    setMaxLength(chiffres);
}

void TextField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // The hook runs after the base class has taken focus.
    if (GotFocus)
        GotFocus();
}

// --- TextArea ----------------------------------------------------------------
// (its spell checking: ui/common/OrthoTextArea.cpp)

TextArea::TextArea(QWidget *parent) : QTextEdit(parent) {}

void TextArea::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y())) {
        e->accept();
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void TextArea::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu opens without a nested event loop and deletes itself once closed.
    QMenu *menu = createStandardContextMenu(e->pos());
    // The menu is not a child of anything that deletes it, so it is deleted when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_ortho) {
        // A menu asked from the keyboard is about the word at the caret.
        AjouterMenuOrtho(menu, e->reason() == QContextMenuEvent::Keyboard ? textCursor().position()
                                                                           : cursorForPosition(e->pos()).position());
    }
    // The hook gets coordinates in the viewport's frame; returning false cancels the menu and
    // deletes it at once.
    const QPoint p = viewport()->mapFrom(this, e->pos());
    if (ConstructContextualMenu && !ConstructContextualMenu(menu, p.x(), p.y())) {
        delete menu;
        return;
    }
    connect(menu, &QMenu::triggered, this, [this](QAction *item) {
        // Actions tagged with ProprieteOrtho belong to the spell-check entries and are not passed
        // to ContextualMenuAction.
        if (ContextualMenuAction && !item->property(ProprieteOrtho).toBool())
            ContextualMenuAction(item);
    });
    menu->popup(e->globalPos());
}

// --- ListBox -----------------------------------------------------------------

ListBox::ListBox(QWidget *parent) : QListView(parent) {}

// The handler gets the row, the column and the point relative to the cell's top-left corner: a
// click at (30, 45) in a cell whose rectangle starts at (0, 40) gives (30, 5). It returns false
// when no cell is hit, there is no handler or the handler declines, so the view handles the click
// itself.
bool PasserClicCellule(QAbstractItemView *view, QMouseEvent *e, const CellClickHandler &cellClick)
{
    const QPoint p = e->position().toPoint();
    const QModelIndex idx = view->indexAt(p);
    if (!idx.isValid() || !cellClick)
        return false;
    const QRect cell = view->visualRect(idx);
    if (!cellClick(idx.row(), idx.column(), p.x() - cell.left(), p.y() - cell.top()))
        return false;
    e->accept();
    return true;
}

void ListBox::mousePressEvent(QMouseEvent *e)
{
    if (!PasserClicCellule(this, e, CellClick))
        QListView::mousePressEvent(e);
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    // A KeyDown that returns true consumes the key.
    if (KeyDown && KeyDown(e)) {
        e->accept();
        return;
    }
    QListView::keyPressEvent(e);
}

// --- TabPanel ----------------------------------------------------------------

TabPanel::TabPanel(QWidget *parent) : QWidget(parent), m_barre(new QTabBar(this))
{
    m_barre->setObjectName(QStringLiteral("TabBar"));
    // No base line and no stretching: disposer sizes the bar to its hint and centres it.
    m_barre->setDrawBase(false);
    m_barre->setExpanding(false);
    m_barre->setFocusPolicy(Qt::TabFocus);
    connect(m_barre, &QTabBar::currentChanged, this, [this](int page) {
        montrerPage(page);
        Q_EMIT Change();
    });
}

void TabPanel::SetTabDefinition(const QString &titles)
{
    QString t = titles;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Line ends are unified before splitting; an empty string still gives one tab with an empty
    // title.
    const QStringList list = t.split(QLatin1Char('\n'));

    // Signals are blocked while the bar is rebuilt, so Change is not emitted; page 0 is then shown
    // directly.
    const QSignalBlocker bloque(m_barre);
    while (m_barre->count() > 0)
        m_barre->removeTab(m_barre->count() - 1);
    // Surplus pages, with their children, are deleted from the end; kept pages keep their
    // contents, and new pages are named Page1, Page2 and so on by their 1-based position.
    while (m_pages.size() > list.size())
        delete m_pages.takeLast();
    for (const QString &title : list)
        m_barre->addTab(title);
    while (m_pages.size() < list.size()) {
        auto *page = new QWidget(this);
        page->setObjectName(QStringLiteral("Page%1").arg(m_pages.size() + 1));
        m_pages.append(page);
    }
    m_barre->setCurrentIndex(0);
    montrerPage(0);
    disposer();
}

int TabPanel::PageOf(const QWidget *control) const
{
    // The walk goes up the parent chain until a page is found or the panel itself is reached, so a
    // control on the bar or outside the panel gives -1.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const int i = int(m_pages.indexOf(const_cast<QWidget *>(w)));
        if (i >= 0)
            return i;
        if (w == this)
            break;
    }
    return -1;
}

int TabPanel::Value() const
{
    return m_barre->currentIndex();
}

void TabPanel::SetValue(int page)
{
    // An index outside the pages is ignored.
    if (page >= 0 && page < m_pages.size())
        m_barre->setCurrentIndex(page);
}

void TabPanel::montrerPage(int page)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == page);
    // Pages cover the whole panel, so the bar is raised to stay on top of them.
    m_barre->raise();
}

void TabPanel::disposer()
{
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(rect());
    const QSize s = m_barre->sizeHint();
    // The bar is centred and clipped to the width: with a width of 400 and a hint width of 250, x
    // is 75.
    m_barre->setGeometry(qMax(0, (width() - s.width()) / 2), 0, qMin(s.width(), width()), s.height());
    m_barre->raise();
}

void TabPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disposer();
}

bool TabPanel::event(QEvent *e)
{
    const bool r = QWidget::event(e);
    // The base class handles the event first; then the layout is redone, because the bar's size
    // hint depends on font and style.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        disposer();
    return r;
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    const int haut = m_barre->height() / 2;
    // The frame starts half a bar height down, so the tabs straddle its top edge.
    opt.rect = rect().adjusted(0, haut, 0, 0);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_barre->size();
    opt.tabBarRect = m_barre->geometry();
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

// --- Canvas ------------------------------------------------------------------

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (!Paint)
        return;
    QPainter g(this);
    Paint(g);
}

// --- ProgressWheel -----------------------------------------------------------

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // It turns 30 degrees every 80 ms, so a full turn takes 12 ticks, or 960 ms.
    m_tour.setInterval(80);
    connect(&m_tour, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const int cote = qMin(width(), height());
    // A square from the shorter side, inset by 1.5 pixels so the 2-pixel round-capped pen stays
    // inside the widget.
    const QRectF r(1.5, 1.5, cote - 3.0, cote - 3.0);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(2.0);
    pen.setCapStyle(Qt::RoundCap);
    g.setPen(pen);
    // Qt arc angles are in sixteenths of a degree, and the negative start angle makes the wheel
    // turn clockwise; the arc covers 270 degrees and leaves a 90-degree gap.
    g.drawArc(r, -m_angle * 16, 270 * 16);
}

void ProgressWheel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The timer runs only while the widget is shown, and hideEvent stops it.
    m_tour.start();
}

void ProgressWheel::hideEvent(QHideEvent *e)
{
    m_tour.stop();
    QWidget::hideEvent(e);
}

// --- pop-up menu -------------------------------------------------------------

QComboBox *NouveauPopupMenu(const QStringList &rows, int chosen, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItems(rows);
    c->setCurrentIndex(chosen);
    return c;
}
