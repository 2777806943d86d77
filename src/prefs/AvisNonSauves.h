#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class AppState;

// The notice a quit asked by the system leaves when some of its saves
// failed: nobody could read the error boxes then, so the next start shows
// the notice in a box and removes it. It is written to the first of its
// places where it can be.
namespace Prefs {

inline constexpr QStringView NomAvisNonSauves = u"Sordane Not Saved.txt";

// Where the notice may lie, in the order tried: the real preferences folder,
// the user's data folder + "/Sordane", a folder of the user's own in the
// temporary folder ("Sordane-" and the user's number).
QStringList LieuxAvis(const AppState &app);

// The notice's text: when, and one line per file not saved.
QString TexteAvisNonSauves(const QStringList &fichiers, const QDateTime &quand);

// Writes the notice into the first place of `lieux` where it can be written
// (after a notice not shown yet, kept there); the file written, empty when
// no place would take it. A place is a folder of the user's own that nobody
// else may write (others may not; its group may only when the user is alone
// in it, as with a umask of 002 and a group of one's own, and no access ACL
// names anyone else), not reached through a link in its place; a missing
// one is made, private. Anything but a notice of the user's under the notice's name
// leaves the place to the next. The notice is written whole to a new file,
// then renamed onto its name: a link put there meanwhile is replaced, never
// followed. `avantEcriture` (for tests) is called with the notice's path
// just before it is written.
QString EcrireAvisNonSauves(const QStringList &lieux, const QStringList &fichiers, const QDateTime &quand,
                            const std::function<void(const QString &)> &avantEcriture = {});

// The texts of the notices found in `lieux` (in places as above, each a plain
// file of the user's, never read through a link: what is opened is checked,
// not the name before), each file removed once read; empty when there is
// none. `avantLecture` (for tests) is called with a notice's path just
// before it is opened.
QString LireAvisNonSauves(const QStringList &lieux, const std::function<void(const QString &)> &avantLecture = {});

} // namespace Prefs
