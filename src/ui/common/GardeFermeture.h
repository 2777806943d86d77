#pragma once

// The close guards of the program's windows, without any widget: what a
// window answers to a close request, given where the request comes from and
// the program's flags. The widget side (ui/common/FnctsFenetres.h) carries
// the answer out.

#include <QString>

// The families of close guards.
enum class GenreGarde {
    Modale,     // the seven modal windows
    Journal,    // the history window
    CompteMess, // the two message-count windows
    Details,    // the details panel (no close box)
    Socket,     // the session window (no close box)
    Principale, // the main window
};

// Where a close request comes from.
enum class OrigineFermeture {
    Propre,     // the program's own Close of the window
    Exterieure, // the close box, the window manager (Alt+F4) or the system
    QuitApp,    // the application is asked to quit
};

struct EtatGarde {
    OrigineFermeture Origine = OrigineFermeture::Propre;
    bool CaseFermeture = true;     // the window has a close box
    bool DrapMovableModal = false; // modal windows: up, not yet let go
    bool DrapMenu = false;         // the interface is free
    bool RunEnCours = false;       // a retrieval or a purge is on
    bool DrapOkQuit = false;       // the quit is confirmed
    bool ResetSocket = false;      // the session window is being renewed
    bool PasQuitQdClose = false;   // main window: keep running when closed
    bool DrapTimerFVM = false;     // main window: the close is the quit timer's
};

struct DecisionFermeture {
    bool Accepter = false;
    bool Bip = false;          // refused with a beep
    bool ArmerQuit = false;    // set the quit timer to fire once
    bool Masquer = false;      // main window: hide it instead
    bool SequenceQuit = false; // main window: run the quit sequence
    QString ErreurInterne;     // shown in the plain message box first, when not empty

    friend bool operator==(const DecisionFermeture &, const DecisionFermeture &) = default;
};

// The answer of a window of family `genre`. A close from the window manager of
// a window that has no close box is refused with a beep: the user asked for
// something the window does not offer, which is no reason to quit.
DecisionFermeture DecisionGarde(GenreGarde genre, const EtatGarde &etat);
