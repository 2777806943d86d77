#include "ui/main/WinMain.h"

#include "core/AppState.h"
#include "core/Fncts.h"

#include <QDateTime>

namespace {
WinMain *g_winMain = nullptr;
}

WinMain *WinMain::Instance()
{
    if (!g_winMain) {
        g_winMain = new WinMain;
        g_winMain->Event_Open();
    }
    return g_winMain;
}

bool WinMain::Exists()
{
    return g_winMain != nullptr;
}

WinMain::WinMain()
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("Sordane"));
    resize(800, 600);
    m_timerThr = new QTimer(this);
    m_timerThr->setObjectName(QStringLiteral("TimerThr"));
    m_timerThr->setSingleShot(true);
    connect(m_timerThr, &QTimer::timeout, this, &WinMain::FinWMopen);
}

void WinMain::Event_Open()
{
    if (AppState *app = AppSt()) {
        app->DateDuJour = QDateTime::currentDateTime();
        app->DateDuJour.setTime(QTime(app->DateDuJour.time().hour(), app->DateDuJour.time().minute(),
                                      app->DateDuJour.time().second()));
        app->SetSavedDefaults();
        app->HistMessSupp.clear();
        app->DerServeurTicks = 0;
        app->DrapOkQuit = false;
        app->ResetSocket = false;
        app->FenetrFront = this;
    }
    Fncts::ArretUrg = false;
    m_timerThr->start(50);
}

void WinMain::FinWMopen()
{
    AppState *app = AppSt();
    if (!app || app->WMvisible)
        show();
    Fncts::DrapMenu = true;
    if (app)
        app->initProg = true;
}
