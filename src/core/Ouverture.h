#pragma once

// Pieces of the main window's opening that stand alone: the choice of the
// preferences folder and the separators of the system's short date and time.

#include <QString>

namespace ReglesApp {

// The folder beside the program that makes the program portable.
inline constexpr QStringView NomDossierPortable = u"SordanePrefs";
// The folder in the system's preferences folder otherwise.
inline constexpr QStringView NomDossierSysteme = u"Sordane";

// The system's preferences folder (the user's configuration folder); empty
// when the platform names none.
QString DossierSystemePrefs();

// The preferences folder, not created:
// - "SordanePrefs" in `dossierProgramme` when it is a folder, or a link whose
//   target is a folder (the link itself is kept; readers follow it): the
//   program is portable and nothing is made elsewhere;
// - otherwise "Sordane" in `dossierSysteme`, a link of that name followed to
//   its target;
// - when `dossierSysteme` is empty, "SordanePrefs" in `dossierProgramme`.
QString ChoisirDossierPref(const QString &dossierProgramme, const QString &dossierSysteme);

// The folder chosen as above, created with its parents when missing (private
// to the user: 0700); empty
// when it still does not exist (the program then ends without saving, with
// TexteErreurDossierPref after a beep).
QString OuvrirDossierPref(const QString &dossierProgramme, const QString &dossierSysteme);

inline constexpr QStringView TexteErreurDossierPref =
    u"Error !\nPlease contact the authors.\n\nImpossible to create the Preferences folder.";

// The separator of a short date or time text: its first character that is
// not one of "0123456789"; `ancien` when there is none.
QString SeparateurCourt(const QString &texte, const QString &ancien);

} // namespace ReglesApp
