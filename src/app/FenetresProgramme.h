#pragma once

// The program's real windows behind the main window's seam FenetresApp: the
// application object installs one at start-up. Each window is created on its
// first use and lives until the program ends.

#include "ui/main/FenetresApp.h"

class ServicesComptes;

class FenetresProgramme : public FenetresApp
{
public:
    FenetresProgramme();
    ~FenetresProgramme() override;

    // The account dialogs (FenetresProgrammeDialogs.cpp).
    void WinPassword_ShowModal(QString &AppPassW) override;
    // The preferences window (FenetresProgrammePrefs.cpp).
    void WinPrefs_ShowModal() override;
    // What its account editing uses for the account dialogs, the keychain
    // and the modifier keys; null gives the program's own (a test may give
    // its own).
    static void SetServicesComptes(ServicesComptes *services);
    // FenetresProgrammeReply.cpp
    void RepEnvEmail(bool dansProgramme) override;
};
