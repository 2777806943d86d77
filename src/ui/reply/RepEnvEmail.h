#pragma once

// The reply command of the main window's two reply buttons: it answers the
// message selected in the message list, in the program's compose window
// (`dansProgramme` True) or through the system's mail program with a mailto
// link (False); `aTous` (Alt held at the press) makes it an answer to all. The link
// is opened with QDesktopServices::openUrl. The compose window is shown
// modally: the call returns once it has closed.

#include "core/FicheCpte.h"
#include "ui/reply/ReglesReponse.h"

#include <QList>

class WinMain;
class WinMessage;
class QWidget;

// What the main window selects and holds, read now.
Reponse::Selection SelectionReponse(WinMain &fenetre, bool aTous);

// The command on the main window.
void RepEnvEmail(WinMain &fenetre, bool dansProgramme, bool aTous);

// The command on what it reads: the selection, the account table and the
// text size of the main window's fields (the body's). `parent`: the window
// the compose window stands over.
void RepEnvEmail(bool dansProgramme, const Reponse::Selection &selection, const QList<FicheCpte> &comptes,
                 int tailleTexte, QWidget *parent);

// The compose window of an answer in the program, opened and filled as the
// command leaves it before showing it: To, Cc, Bcc, the subject, the body with
// the account's signature at `tailleTexte` pixels (0: as built), the sending
// account chosen, the caret at the start of the body.
WinMessage *RemplirWinMessage(const Reponse::Commande &commande, const QList<FicheCpte> &comptes, int tailleTexte,
                              QWidget *parent);
