#pragma once

#include "core/RegleQuit.h"
#include "prefs/PrefsModel.h"

#include <QByteArray>
#include <QString>

class AppState;

// The preferences file on disk: reading it at start-up into the application
// state and the windows (PrefsCharger), writing it from them (PrefsSauver).
// The application object's methods of those names delegate here; it keeps one
// PrefsModel for the whole run, which carries the values that no window holds
// yet and what the reading found.
namespace Prefs {

// A free name beside `fichier`, a file that could not be read, to keep it
// there: "<name> (illisible).<suffix>", numbered when taken.
QString NomDeCote(const QString &fichier);
// Puts `fichier` (a file, a folder or a link) aside under that name, so that
// a write does not replace what could not be read. True when it went aside
// or nothing is there.
bool MettreDeCote(const QString &fichier);


// The values that windows hold: the main window's frame, splitter, tab, run
// options and list settings, the bevel buttons, the volume, the details
// panel's check box, and the account table. A window (or the application on
// its behalf) implements it; without one, the model keeps those values.
class PrefsFenetres
{
public:
    virtual ~PrefsFenetres() = default;
    // Before a save: the windows' current values into the model.
    virtual void NoterPrefs(PrefsModel &m) const = 0;
    // After a reading, while the main window is still hidden, in this order:
    // the main window's frame (already fitted to the screen), the splitter,
    // the details panel and the session window (docked under the main window
    // when their frame line was not read: see m.Lecture), the controls and
    // the account table.
    virtual void AppliquerPrefs(const PrefsModel &m) = 0;
    // The reading's last step: the message-count window of the kind read,
    // shown or not.
    virtual void AffCpteMess(bool globale, bool afficher) {}
};

// The thin adapter: a model's values into the application state and the
// windows.
void AppliquerPrefs(const PrefsModel &m, AppState &app, PrefsFenetres *fenetres);
// The other way: the application state's and the windows' values into the
// model, with the launch date of this run.
void NoterPrefs(const AppState &app, const PrefsFenetres *fenetres, PrefsModel &m);

// Reads "Sordane Prefs.txt" of the preferences folder into `m`, the
// application state and the windows. True for a first start: no account
// block was read (one default account was made) or the file could not be
// read. Never leaves the account table empty. A file that exists but cannot
// be read, or that gives no usable preferences (see Lecture::Inutilisable),
// is reported (three beeps, a message box) and is put aside, byte for byte,
// under another name beside it, before the next save replaces it. When no
// file was read, the saves of this run leave the ".bak" alone.
bool PrefsCharger(AppState &app, PrefsModel &m, PrefsFenetres *fenetres = nullptr);

// Writes the whole file from the application state and the windows (noted
// into `m` first). Nothing is written, and nothing is said, when the
// preferences folder is missing. The file is replaced atomically and the
// previous one is kept as "Sordane Prefs.txt.bak"; a failure leaves the old
// file whole and is reported with three beeps and a message box; the answer
// is false then (true also when there was no folder to write into). `bilan`,
// when given, receives the file's path among those written or those failed.
bool PrefsSauver(const AppState &app, PrefsModel &m, const PrefsFenetres *fenetres = nullptr,
                 ReglesApp::BilanSauvegarde *bilan = nullptr);

// The real preferences folder: the folder App.DossierPref names, its target
// when it is a link. Empty when none is set.
QString DossierPrefReel(const AppState &app);
// The preferences file in that folder; empty without a folder.
QString CheminPrefs(const AppState &app);

// The preferences folder is the portable one: "SordanePrefs" (itself, not its
// target) in the program's folder.
bool EstDossierPortable(const QString &dossierPref, const QString &dossierProgramme);

// The passwords go to a keychain instead of the file: the option is on, the
// folder is not the portable one, and a keychain exists (never on this
// platform, so every password stays in the file). The program's folder is the
// running program's unless given.
bool ModeTrousseau(const AppState &app, const QString &dossierProgramme = QString());

} // namespace Prefs
