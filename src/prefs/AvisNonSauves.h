#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

class AppState;

// The notice a quit asked by the system leaves when some of its saves
// failed: nobody could read the error boxes then, so the next start shows
// the notice in a box and removes it. It is written to the first of its
// places where it can be.
namespace Prefs {

inline constexpr QStringView NomAvisNonSauves = u"Sordane Not Saved.txt";

// Where the notice may lie, in the order tried: the real preferences folder,
// the user's data folder + "/Sordane", the temporary folder.
QStringList LieuxAvis(const AppState &app);

// The notice's text: when, and one line per file not saved.
QString TexteAvisNonSauves(const QStringList &fichiers, const QDateTime &quand);

// Writes the notice into the first place of `lieux` where it can be written
// (after a notice not shown yet, kept there); the file written, empty when
// no place would take it.
QString EcrireAvisNonSauves(const QStringList &lieux, const QStringList &fichiers, const QDateTime &quand);

// The texts of the notices found in `lieux`, each file removed once read;
// empty when there is none.
QString LireAvisNonSauves(const QStringList &lieux);

} // namespace Prefs
