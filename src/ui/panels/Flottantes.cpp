/*
 * Key, activation and screen rules shared by the side windows. FiltreTouches hands each key press
 * in a window, or in a control it held when the filter was built, to Event_KeyDown. Esc there asks
 * the main window to stop a running retrieval or purge.
 */
#include "ui/panels/Flottantes.h"

#include "core/AppState.h"
#include "ui/main/WinMain.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace Panneaux {

bool RunEnCours()
{
    if (!WinMain::Exists())
        return false;
    const WinMain *w = WinMain::Instance();
    // There is no run without a main window; otherwise either of its two flags means one is on.
    return w->BtnReleverMessOn || w->BtnSupprMessOn;
}

bool Event_KeyDown(int key)
{
    if (key == Qt::Key_Escape && RunEnCours())
        WinMain::Instance()->TraitArretUrg();
    // False for Tab and Shift-Tab lets the filter pass them on, so the focus still moves.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

void Event_Activate()
{
    AppState *app = AppSt();
    if (!app || app->DrapOkQuit)
        return;
    app->FenetrFront = nullptr;
    app->CheckWinMenu();
}

QRect Ecran()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return QRect(QPoint(0, 0), screen->geometry().size());
    // Without a primary screen the frame is 1920 by 1080.
    return QRect(0, 0, 1920, 1080);
}

FiltreTouches::FiltreTouches(QWidget *fenetre) : QObject(fenetre)
{
    fenetre->installEventFilter(this);
    // Controls added after construction are not watched.
    for (QWidget *w : fenetre->findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool FiltreTouches::eventFilter(QObject *o, QEvent *e)
{
    // The menu bar's shortcuts still come first.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (!Event_KeyDown(key))
            return false;
        e->accept();
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace Panneaux
