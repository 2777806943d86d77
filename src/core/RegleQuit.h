#pragma once

// The quit sequence's decisions. A close of the main window ends in one of
// these: accepted (the quit was already confirmed); refused while the quit
// timer carries an application quit on; the window only hidden (the user's
// close with the keep-running option); refused with a beep (the interface is
// busy); or the first step of the two-step quit.
//
// The first step, which the main window carries out in this order:
//   1. note for the preferences writer whether the count window is shown and
//      the frames of the details panel and of the session window;
//   2. DrapOkQuit := True (from now on every window accepts its close, and
//      the history window's close only stores its frame);
//   3. the saves of the decision, in their order: the word lists, the history
//      window's close, the count window's close, the history, the
//      preferences (none before start-up has finished);
//   4. DrapMenu := False, for good;
//   5. arm the quit timer, and refuse this close.
// Every outcome clears DrapTimerFVM. When the quit timer fires it quits the
// application once the quit is confirmed, and otherwise closes the main
// window as the program's own close (DrapTimerFVM True).

#include <QList>
#include <QString>
#include <QStringList>

namespace ReglesApp {

// Where a close of the main window comes from.
enum class OrigineQuit {
    Fenetre, // only the main window is asked to close: its close box, the
             // Close command, or the program itself (then DrapTimerFVM is set)
    QuitApp, // the whole application is asked to quit: the Quit item
    Systeme, // the system asks the application to quit: the session manager
             // or a SIGTERM
};

struct EtatQuit {
    OrigineQuit Origine = OrigineQuit::Fenetre;
    bool DrapOkQuit = false;     // the quit is confirmed
    bool PasQuitQdClose = false; // keep running when the main window is closed
    bool DrapTimerFVM = false;   // the close is the program's own
    bool DrapMenu = false;       // the interface is free
    bool initProg = false;       // start-up has finished
    bool BevButtAffLog = false;  // the history window is shown
};

enum class IssueQuit {
    Accepter,   // the window closes
    ArmerQuit,  // refused; the quit timer is armed and carries the quit on
    Masquer,    // refused; the window is hidden, WMvisible cleared, WinProgMenu unchecked
    Occupe,     // refused with one beep
    PremierPas, // the first step of the quit (see above); refused
};

// What runs, in this order, while the quit is under way.
enum class Sauvegarde {
    Dicos,          // the two word lists
    FermerWinLog,   // close the history window (it stores its frame)
    FermerCpteMess, // close the count window when shown (it stores its frame)
    Hist,           // the history file
    Prefs,          // the preferences file
};

struct DecisionQuit {
    IssueQuit Issue = IssueQuit::Occupe;
    // Shown in the plain message box before anything else, when not empty.
    QString ErreurInterne;
    QList<Sauvegarde> Sauvegardes;
    friend bool operator==(const DecisionQuit &, const DecisionQuit &) = default;
};

// The main window's close rule (Event_CancelClose).
//
// A quit asked by the system is refused like any application quit, so that
// the quit timer carries it through the same sequence. When the interface is
// busy (a run is on, or a modal window is open), that sequence will refuse it,
// and the system may end the program anyway: the word lists and the history
// (which a purge fills in memory only) are therefore saved at once. The
// preferences are left alone, since a preferences window may be editing them.
DecisionQuit Event_CancelClose(const EtatQuit &e);

// What one save did, by path: the files it wrote and those it could not
// write. A save that had nothing to write (no preferences folder) has both
// empty.
struct BilanSauvegarde {
    QStringList Ecrits;
    QStringList Echoues;
};

// Notes the outcome of one save of the quit in `nonSauves` (the files not
// saved so far, in order): the files it tried leave the list, then the ones
// it could not write join it at the end.
void NoterSauvegarde(QStringList &nonSauves, const BilanSauvegarde &bilan);

// The exit status of a program whose quit left files unsaved.
inline constexpr int CodeSortieNonSauves = 1;

// The quit timer's action.
enum class ActionTimerQuit {
    QuitterApp,      // ask the application to quit, exit code 0
    FermerMainPropre // DrapTimerFVM := True, then close the main window
};
ActionTimerQuit TimerQuit_Action(bool DrapOkQuit);

} // namespace ReglesApp
