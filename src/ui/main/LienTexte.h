#pragma once

// Following the link under a point of the message text ("www @" of its
// contextual menu), without any widget: the word around a character
// position, and what opening it means.
//
// The word is the longest run of URL characters (RFC 3986's unreserved and
// reserved characters and "%") holding the character just before the
// position. A word beginning with "http://" or "https://" (any letter case)
// opens as it is; a word that reads as one e-mail address opens as "mailto:"
// with the word percent-encoded as one URL component; anything else beeps.

#include <QString>
#include <QStringView>

namespace LienTexte {

bool CaractereUrl(QChar c);

// The word holding the p-th character of `texte` (counted from 1). A position
// outside the text is brought within it first: 0 or less names no character,
// past the end names the last one.
QString MotA(QStringView texte, qint64 p);

// One "@" with a character before it, and after it a "." with a character on
// each side of it.
bool EstCourriel(QStringView mot);

struct Cible {
    enum Genre { Aucune, Web, Courriel };
    Genre genre = Aucune;
    QString url; // what is opened: the word itself, or "mailto:" and the encoded word
};

// What `WinMain.SuivreLien` opens for the word at p.
Cible Suivre(QStringView texte, qint64 p);

} // namespace LienTexte
