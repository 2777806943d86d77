#pragma once

#include <QString>

// The keychain operations. Passwords could be kept in a system keychain
// instead of the preferences file; this platform offers none, so the item
// operations answer "#" (nothing found, nothing done) and change nothing, and
// every password stays in the file. The command of a desktop keychain tool is
// built but never run, and the parsing of such a tool's printed output is
// done natively, without a shell.
//
// Answers: "#" nothing found or done; "=" followed by the password (read);
// "-" deleted; "=" an item with the same password is there; "≠" an item with
// another password is there and was kept; "+" created.
namespace Prefs {

// The number of keychains: none on this platform.
int KeyChainCount();

// The key name of a login: "Sordane", the user and the server joined by
// blanks, and with `avecPort` a blank and the port.
QString NomClefTrousseau(const QString &utilisateur, const QString &serveur, quint16 port, bool avecPort);

QString LireAppKey(const QString &nomClef);
QString EffAppKey(const QString &nomClef);
QString CreerAppKey(const QString &nomClef, const QString &passe, bool remplacer);

// The keychain tool's command line that reads an internet password; empty
// for an empty account.
QString CommandeIntKey(const QString &compte, const QString &protocole, const QString &serveur,
                       const QString &port, const QString &etiquette, const QString &commentaire,
                       const QString &createur, const QString &type, const QString &domaine,
                       const QString &genre, const QString &chemin, const QString &authentif);
// Builds that command without running it: an internal error box (unless the
// account is empty) and "#".
QString LireIntKey(const QString &compte, const QString &protocole, const QString &serveur, const QString &port,
                   const QString &etiquette, const QString &commentaire, const QString &createur,
                   const QString &type, const QString &domaine, const QString &genre, const QString &chemin,
                   const QString &authentif);

// Picks the password (`modePasse`) or the item's creator code out of the
// keychain tool's printed output; empty when there is none.
QString ExtractResultClef(const QString &sortie, bool modePasse);

// The password from the tool's two printed forms: hexadecimal digit pairs of
// its UTF-8 bytes, and the text with a backslash and three octal digits for a
// byte. When both give a text and they differ, an internal error box shows
// both and the escaped form's text is returned.
QString Conv_Hexa_Octal_to_UTF8(const QString &hexa, const QString &echappe);

// The two decodings on their own.
QString DecodeHexa(const QString &hexa);
QString DecodeOctalEchappe(const QString &echappe);

} // namespace Prefs
