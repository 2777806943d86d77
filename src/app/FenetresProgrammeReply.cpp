// The reply behind the main window's seam.
#include "app/FenetresProgramme.h"

#include "ui/main/WinMain.h"
#include "ui/reply/RepEnvEmail.h"

void FenetresProgramme::RepEnvEmail(bool enApp, bool aTous)
{
    ::RepEnvEmail(*WinMain::Instance(), enApp, aTous);
}
