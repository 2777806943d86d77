/*
 * Keeps the first AppState built as the instance that AppSt returns, and gives every saved value
 * its default.
 */
#include "core/AppState.h"

#include "core/Validateurs.h"

namespace {
AppState *g_instance = nullptr;
}

AppState::AppState()
{
    // A later instance leaves the first one registered.
    if (!g_instance)
        g_instance = this;
}

AppState::~AppState()
{
    // Only the registered instance clears the pointer.
    if (g_instance == this)
        g_instance = nullptr;
}

AppState *AppSt()
{
    return g_instance;
}

void AppState::SetSavedDefaults()
{
    AffHelpTag = true;
    MotsGras = true;
    PasQuitQdClose = false;
    AutoActivWin = true;
    AutoHideWin = false;
    BounceDock = false;
    QueSiNouvMess = true;
    DrBadgeIcon = false;
    AutoCheckUpdt = false;
    AppPassW.clear();
    UtilTroussAcces = false;
    PortDsNomClef = false;
    WinCptMessGlobal = false;

    WMvisible = true;
    MailAppPath = ReglesApp::MailAppParDefaut();
    EmCcMoi = false;
    HistMaxTaille = 200;
    HistEncIndex = 0;
    FichLog.clear();
    // Takes whatever DateDuJour holds at the time of the call.
    DateDerLaunch = DateDuJour;

    WLogL = -1;
    WLogT = -1;
    WLogW = 0;
    WLogH = 0;
    WCpteMessL = WCpteMessT = WCpteMessW = WCpteMessH = -1;
    WinMessC = {-1, -1, 500, 540};
    MemParamSauv = QStringList(3);
}
