#pragma once

// The catalogue of the texts the program shows to the user. Each named text
// is a function that returns it in the user's language, falling back to its
// French default; every caller passes the empty language (the user's own).
//
//     Localisation::Txt_Compte_par_defaut()   // "Compte par défaut"
//
// Texts are joined with values by plain concatenation: the blanks at their
// ends are the only separators. A text that takes values inside holds the mark
// "¿%" (MarqueFrac) at each place: cut it with Fncts::FracTexte, or fill it
// with Fncts::FracJoindre (util/Fncts.h).
//
// The names and defaults are listed in util/LocalisationTextes.inc.

#include <QList>
#include <QString>
#include <QStringView>

namespace Localisation {

// The mark of a place where a value goes: inverted question mark, percent.
inline constexpr QStringView MarqueFrac = u"\u00BF%";

// The marker a stored default carries in front; never returned to a caller.
inline constexpr QChar MarqueDefaut = QChar(0x2021);

// The lookup behind every named text: the translation registered for `key`
// ("Localisation." and the text's name) in `language` (empty: the user's
// language, through the application's installed translators, context
// "Localisation"), else `storedDefault`; a leading marker "‡" is removed from
// whichever is returned. Never fails.
QString Lookup(const QString &key, QStringView storedDefault, const QString &language = QString());

#define LOC_TEXTE(name, defaut) QString name(const QString &language = QString());
#include "util/LocalisationTextes.inc"
#undef LOC_TEXTE

// Every named text, for checks and tools: its name, key and stored default.
struct Entree {
    const char *name;
    QStringView storedDefault;
    QString (*read)(const QString &language);
};
const QList<Entree> &Catalogue();

} // namespace Localisation
