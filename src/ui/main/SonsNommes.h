#pragma once

// The program's named sounds (`WinMain.JouerSon`), without any widget: the
// seven built-in names, and the user's own file that stands for one of them.
//
// The user's sounds are files in the folder "SordaneSounds" of the
// preferences folder, named after a built-in sound, bare or followed by one of
// the extensions of `SonExt` (tried in that order). The folder is looked at on
// every call, so files may come and go while the program runs. A link is
// followed; a link whose target is gone does not count.

#include <QString>
#include <QStringList>

namespace SonsNommes {

// "Bop", "Msg", "RadioBeep_t", "TuutTuut", "Whit", "Zoum", "Mail_Sent_t".
const QStringList &Noms();
// The index of a name among Noms(), letter case ignored; -1 for another name.
int Integre(const QString &nom);

inline constexpr const char *DossierSons = "SordaneSounds";

// The user's file for the sound `nom`: its path (links followed), or empty
// when there is none. `dossierPref` is the preferences folder.
QString FichierUtilisateur(const QString &dossierPref, const QString &nom, const QStringList &sonExt);

// The plain box for a name that is none of the seven.
QString TexteNomInconnu(const QString &nom);

} // namespace SonsNommes
