#pragma once

// What happens when the program becomes the active application, and when the
// user asks the running program to come forward again. On this platform that
// request is a second launch of the program: the new process hands it to the
// running one (SingleInstance.h) and ends.

#include <QtGlobal>

namespace ReglesApp {

struct EtatActivation {
    bool initProg = false;           // start-up has finished
    bool MainVisible = false;        // the main window is visible
    bool AutoActivWin = false;       // show a hidden main window when the program comes forward
    bool BevButtAffCpteMess = false; // the count window is shown
};

// Activation (Event_Activate): the caller sets AppIsFront and stores the tick
// count in DerAppTicks; the rule says what else to do.
struct DecisionActivation {
    bool ArreterAlerte = false; // stop the count window's flashing alert
    bool MontrerMain = false;   // show the hidden main window
    friend bool operator==(const DecisionActivation &, const DecisionActivation &) = default;
};
DecisionActivation Event_Activate(const EtatActivation &e);

struct EtatReouverture {
    bool initProg = false;
    qint64 Ticks = 0;       // now
    qint64 DerAppTicks = 0; // the last activation
    bool MainVisible = false;
    bool PasQuitQdClose = false;
    bool AutoHideWin = false;
    bool AutoActivWin = false;
    bool BevButtAffLog = false;       // the history window is shown
    bool AutreFenetreVisible = false; // another window of the program is shown
};

enum class IssueReouverture {
    Rien,
    Masquer, // hide the main window and clear WMvisible; then close the
             // history window when it is shown, else refresh the Window menu
             // marks (CheckWinMenu)
    Montrer, // show the hidden main window
};

// The reopen request. Nothing before start-up has finished, nor within 10
// ticks after an activation (the same action of the user). A visible main
// window is hidden when both PasQuitQdClose and AutoHideWin are on, and left
// as it is otherwise. A hidden one is shown when AutoActivWin is on; with
// the option off it stays hidden, unless no other window of the program is
// shown: the main window's menu bar goes with it, so nothing else could ever
// bring the program back, not even at its next start (WMvisible is saved).
IssueReouverture Reouverture(const EtatReouverture &e);

} // namespace ReglesApp
