#pragma once

// The program's real windows behind the main window's seam FenetresApp: the
// application object installs one at start-up. Each window is created on its
// first use and lives until the program ends.

#include "ui/main/FenetresApp.h"

class FenetresProgramme : public FenetresApp
{
public:
    FenetresProgramme();
    ~FenetresProgramme() override;

    // FenetresProgrammeReply.cpp
    void RepEnvEmail(bool dansProgramme) override;
};
