#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program's reversible password scrambler. No password stands in clear
// in the preferences file: each one is stored as two alphabet characters per
// UTF-8 byte, shifted by the bytes of a key. This hides a password from a
// glance, nothing more: the keys ship with the program, which is why the
// preferences folder and its files are private to the user.
namespace Fncts {

// The key of the start-up password line.
extern const QString kTarVex;
// The key of the account passwords when no start-up password is set.
extern const QString QuRavDixOna;

// The alphabet that `TypeCrypt` chooses: 1 (61 characters, the one every
// caller uses), 2 (26), 3 (32), 0 (the 256 byte values, after an internal
// error box); empty for any other value.
QString AlphabetCoDec(qint16 TypeCrypt);

// Scrambles (`encode`) or unscrambles `texte` with `clef`. An empty text or
// key gives the text back unchanged. Unscrambling ignores the letter case of
// the stored characters and reads a character outside the alphabet as
// position 0; a lone last character is ignored. The unscrambled bytes are
// taken as UTF-8 (use CoDecOctets to look at them first).
QString CoDec(const QString &texte, const QString &clef, bool encode, qint16 TypeCrypt);

// The bytes of a scrambling or unscrambling, as CoDec makes them.
QByteArray CoDecOctets(const QString &texte, const QString &clef, bool encode, qint16 TypeCrypt);

// Unscrambles a stored text only when it is a text that scrambling can have
// produced: an even number of characters, all from the alphabet, each pair
// within one byte, and bytes that form valid UTF-8. Nothing otherwise.
std::optional<QString> DecoderStrict(const QString &stocke, const QString &clef, qint16 TypeCrypt = 1);

// The key rule of the stored account passwords: the start-up password when
// one is set, else QuRavDixOna.
QString ClefCoDec(const QString &AppPassW);

} // namespace Fncts
