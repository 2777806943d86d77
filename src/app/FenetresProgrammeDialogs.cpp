// The account dialogs behind the main window's seam.
#include "app/FenetresProgramme.h"

#include "ui/dialogs/WinPassword.h"
#include "ui/main/WinMain.h"

#include <QGuiApplication>
#include <QScreen>

void FenetresProgramme::WinPassword_ShowModal(QString &AppPassW)
{
    WinMain *main = WinMain::Instance();
    // Without a primary screen the width passed is 0.
    const QScreen *ecran = QGuiApplication::primaryScreen();
    // The dialog edits the main window's accounts and places itself against the main window's
    // frame.
    WinPassword::Montrer(AppPassW, main->Comptes, main->geometry(), ecran ? ecran->geometry().width() : 0);
}
