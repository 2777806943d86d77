#pragma once

#include <QString>

class AppState;

namespace Prefs {

// Moves or copies the preferences folder, as the user chooses in a message
// dialog ("Déplacer", "Annuler", "Copier"), from `NomPrefSrc` in `DossPrefSrc`
// to `NomPrefDest` in `DossPrefDest`, and points App.DossierPref at the new
// folder. The preferences window's method of that name delegates here.
//
// The folder arrives under a working name beside its new place and is
// verified by counting its entries before anything at the old place is
// touched; only then does it take its name (replacing an older folder of
// that name) and become App.DossierPref, and only then, after a move, is the
// old folder removed (a link that led to it as well). A move on one file
// system is a rename; across file systems it is a copy then a removal. When
// anything fails, the folder in use stays where it was, whole, and
// App.DossierPref still names it. An item in the way that is the preferences
// folder itself, or holds it, is never removed: the operation is refused.
void DeplDossPref(AppState &app, const QString &DossPrefSrc, const QString &NomPrefSrc, const QString &DossPrefDest,
                  const QString &NomPrefDest);

// Copies a folder tree: folders with their permissions, files with their
// content and permissions, links as links. False on the first failure.
bool CopierArbre(const QString &source, const QString &destination);

} // namespace Prefs
