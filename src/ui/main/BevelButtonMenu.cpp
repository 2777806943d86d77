/*
 * Adds a pop-up menu to a bevel button. SetMenu builds the menu from row texts, paintEvent draws a
 * down arrow in the rightmost LargeurFleche pixels, and a left press inside that strip opens the
 * menu instead of clicking. Choosing a row stores its index as the menu value and then calls
 * click(), so the button's clicked handler reads MenuValue() to learn which row was picked.
 */
#include "ui/main/BevelButtonMenu.h"

#include "ui/main/ReglesWinMain.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

BevelButtonMenu::BevelButtonMenu(const QString &caption, QWidget *parent) : BevelButton(caption, parent)
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("Menu"));
}

void BevelButtonMenu::SetMenu(const QStringList &rows, int menuValue)
{
    // The menu is often rebuilt from the handler of one of its own rows (a
    // retrieval starts): its rows go once that handler has returned.
    const QList<QAction *> anciennes = m_menu->actions();
    for (QAction *a : anciennes) {
        m_menu->removeAction(a);
        a->deleteLater();
    }
    m_rows = rows;
    m_menuValue = menuValue;
    // The index i counts separators too, so MenuValue() indexes the rows list as given, not the
    // menu's actions.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == QLatin1String("-")) {
            m_menu->addSeparator();
            continue;
        }
        QAction *a = m_menu->addAction(ReglesWinMain::TexteItemMenu(rows.at(i)));
        connect(a, &QAction::triggered, this, [this, i] {
            m_menuValue = i;
            click();
        });
    }
    update();
}

void BevelButtonMenu::OuvrirMenu()
{
    if (!HasMenu() || !isEnabled())
        return;
    // The menu opens at the button's bottom-left corner, converted to screen coordinates.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void BevelButtonMenu::mousePressEvent(QMouseEvent *e)
{
    if (HasMenu() && e->button() == Qt::LeftButton && e->position().x() >= width() - LargeurFleche) {
        e->accept();
        OuvrirMenu();
        return;
    }
    BevelButton::mousePressEvent(e);
}

void BevelButtonMenu::paintEvent(QPaintEvent *e)
{
    BevelButton::paintEvent(e);
    if (!HasMenu())
        return;
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = QRect(width() - LargeurFleche, 0, LargeurFleche - 4, height());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
}
