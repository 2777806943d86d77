#pragma once

// The program's spell checker, shared by every text area that checks
// spelling (the reply and the signature): Hunspell with the dictionary of
// the user's language when one is installed and readable, else French, else
// none (a dictionary in an encoding that cannot be converted is passed over,
// said on the error output); the user's own words in "Dico Spell Word.txt"
// of the preferences folder.
//
// Nothing is read before a text area first needs it: the dictionary takes a
// few tenths of a second to load, which start-up and a retrieval never pay.

#include <QString>
#include <QStringList>

namespace platform {
class SpellChecker;
}

namespace Orthographe {

inline constexpr QStringView NomFichMotsPerso = u"Dico Spell Word.txt";

// The checker, loaded at the first call; null when no dictionary that can
// be used is installed (said once, on the error output).
platform::SpellChecker *Verificateur();

// The languages looked for, in order: the user's ("de_AT", then "de"),
// then French.
QStringList Langues();

// The dictionary was loaded (a text area needed it).
bool EstCharge();

// Adds `mot` to the user's words, kept in the current preferences folder.
// False when the file could not be written: the word is right until the
// program ends, and the user is told (a box naming the file).
bool AjouterMot(const QString &mot);

// For tests: the folders searched for dictionaries (the system's by
// default), and forgetting the loaded checker (the next call loads again).
void SetDossiersDictionnaires(const QStringList &dossiers);
void Oublier();

} // namespace Orthographe
