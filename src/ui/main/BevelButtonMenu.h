#pragma once

// A bevel button that may carry a pop-up menu at its right side (the Retrieve
// button): a press on the arrow opens the menu, a press on the rest of the
// face is an ordinary click. Choosing a row makes it the button's menu value
// and then acts as a click, so the button's one handler serves both.

#include "ui/common/Controles.h"

#include <QStringList>

class QMenu;

class BevelButtonMenu : public BevelButton
{
    Q_OBJECT
public:
    explicit BevelButtonMenu(const QString &caption = QString(), QWidget *parent = nullptr);

    // The rows of the menu ("-" a separator) and the row chosen; no rows
    // removes the menu and its arrow.
    void SetMenu(const QStringList &rows, int menuValue);
    bool HasMenu() const { return !m_rows.isEmpty(); }
    QStringList MenuRows() const { return m_rows; }
    int MenuValue() const { return m_menuValue; }
    QMenu *Menu() const { return m_menu; }
    // Width of the arrow at the right of the face.
    static constexpr int LargeurFleche = 16;

    // Opens the menu under the button (what a press on the arrow does).
    void OuvrirMenu();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QMenu *m_menu = nullptr;
    QStringList m_rows;
    int m_menuValue = 0;
};
