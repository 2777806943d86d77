// The preferences window behind the main window's seam.
#include "app/FenetresProgramme.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "ui/main/WinMain.h"
#include "ui/prefs/EnvPrefsProgramme.h"
#include "ui/prefs/ServicesComptesProgramme.h"
#include "ui/prefs/WinPrefs.h"

namespace {
ServicesComptes *g_services = nullptr;
}

void FenetresProgramme::SetServicesComptes(ServicesComptes *services)
{
    g_services = services;
}

void FenetresProgramme::WinPrefs_ShowModal()
{
    AppState *app = AppSt();
    // One preferences window at a time.
    if (!app || WinPrefs::Courante())
        return;
    WinMain *main = WinMain::Instance();
    EnvPrefsProgramme env(*main, *app);
    ServicesComptesProgramme programme(*app);
    WinPrefs fenetre(env, g_services ? *g_services : programme, main);
    programme.SetParent(&fenetre);
    fenetre.ShowModal();
    // The accounts and their rows may have changed what the commands can do.
    if (Fncts::DrapMenu)
        app->EnableMenuBoutons();
}
