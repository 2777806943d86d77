#pragma once

// What every window of the program shares: the control nudge at opening, the
// pop-up clean-up at an accepted close, the shortcut-key test, bringing the
// program to the front, the help-tag switch, text sizes, and the close guard's
// plumbing (where a close comes from, the application quit, the quit timer).
//
// The helpers walk the window's member list (ui/common/MembresFenetre.h); a
// window built without one is left alone.

#include "ui/common/GardeFermeture.h"

#include <QString>

#include <functional>

class QWidget;
class QCloseEvent;

namespace Fncts {

// Moves the sliders 2 pixels and the progress bars 3 pixels down; every other
// control, and every member that is not a control, keeps its place. First
// step of every window's opening; a window object shown a second time is not
// nudged again.
void DecPosCtrl(QWidget *fenetre);

// Empties every pop-up menu of the window, with its change signals blocked so
// that no change handler runs on an empty menu. Last step of every close that
// a window accepts.
void WAcrashWinClose(QWidget *fenetre);

// The Ctrl key (the shortcut key here) is down at the moment of the call, as
// the keyboard has it now, not as it was when the event being handled came.
bool KbAsyncShCutKey();
// The same for the Alt key.
bool KbAsyncAltKey();

// Brings the program's windows in front of the other applications' where the
// system lets a program do so; does nothing otherwise.
void AppliAuPplan();

} // namespace Fncts

namespace Fenetres {

// --- help tags ---------------------------------------------------------------

// Sets a control's help tag as built (line ends shown as line breaks).
void SetHelpTag(QWidget *control, const QString &tag);

// The help-tag switch of a window of kind `genre` ("WinMain", …), following
// the application's option AffHelpTag as it stands now (on when there is no
// application object). See ui/common/AideBulles.h.
void AffMasqHelpTag(QWidget *fenetre, const QString &genre, const QString &nom, const QString &tag);

// --- text sizes --------------------------------------------------------------

// The windows' frames were drawn where a text size of n points took n pixels
// on screen, in a narrow system font. Sizes are therefore given to the fonts
// in pixels, whatever the screen's resolution, in the family and the system
// size below, which make every caption hold in its frame.
inline constexpr const char *FamillePolice = "DejaVu Sans Condensed";
inline constexpr int TailleSysteme = 13;
// The program's font: the family at the system size, for every window.
// Installed once by the application at start.
void InstallerPolice();

// A control's text size in pixels; 0 means the system's default size.
void SetTextSize(QWidget *control, int pixels);
int TextSize(const QWidget *control);
// The size its text shows in: the text size, or the system's for 0.
int TextSizeEffective(const QWidget *control);

// --- closing -----------------------------------------------------------------

// The program's own Close of a window: raises the window's close guard, which
// sees it as the window's own (not the window manager's). True when closed.
bool Close(QWidget *fenetre);

// Where the close request being handled comes from (reads and clears the mark
// that Close() leaves). To be called once, from the window's closeEvent.
OrigineFermeture Origine(QWidget *fenetre);

// True while the application asks its windows to close (QuitterApplication).
bool AppQuitting();

// The close guard of a non-modal window, whole, from its closeEvent: where
// the close comes from, the program's flags as they stand (DrapMenu, the runs,
// DrapOkQuit, ResetSocket), the decision of the window's family, then
// AppliquerDecision. Returns whether the close was accepted.
bool GarderFermeture(QWidget *fenetre, QCloseEvent *e, GenreGarde genre, bool caseFermeture,
                     const std::function<void()> &travail = {});

// Whether a retrieval or a purge is on (registered by the main window).
void SetRunEnCours(std::function<bool()> runEnCours);

// Carries out a guard's decision from a closeEvent: the internal error box,
// the beep, the quit timer; on acceptance the window's own closing work, then
// WAcrashWinClose, then the close goes on. Returns whether it was accepted.
bool AppliquerDecision(QWidget *fenetre, QCloseEvent *e, const DecisionFermeture &d,
                       const std::function<void()> &travail = {});

// Sets the quit timer to fire once (registered by the main window).
void ArmerQuit();
void SetArmerQuit(std::function<void()> armer);

// The application quit: every program window is asked to close, the modal
// window in front first, each seeing AppQuitting(); the first refusal stops
// the quit. When all accept, the event loop ends. True when all accepted.
bool QuitterApplication();

} // namespace Fenetres
