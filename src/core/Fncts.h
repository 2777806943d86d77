#pragma once
#include <QByteArray>
#include <QString>

// The program-wide values shared by every part of the program. Plain globals:
// everything runs on the GUI thread or in the cooperative workers, which give
// up the processor only at their waits.
namespace Fncts {

// The user interface is free: start-up has ended and no run, program dialog,
// modal window or update-check evaluation is under way.
inline bool DrapMenu = false;
// An emergency stop of the current run has been asked.
inline bool ArretUrg = false;
// Emergency stops still sounding and pausing before they wake their worker:
// the quit the system asks for waits for them, so that none is cut off
// half-way when the program ends.
inline int ArretsEnCours = 0;
// A program dialog (message dialog or file chooser) is showing.
inline bool DrapDiagBox = false;
// The program-wide text encoding, by converter name; "UTF-8" once the
// application's open step has run.
inline QByteArray DefAppEncod;
// The next evaluation of an update-check answer reports every outcome.
inline bool AlertVerAjour = false;
// The update check's answer waiting to be evaluated.
inline QString TexteVerMaJ;

} // namespace Fncts
