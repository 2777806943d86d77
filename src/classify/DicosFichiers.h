#pragma once

// The two word-list files in the preferences folder: "Dico Block Word.txt"
// (block list) and "Dico LetPass Word.txt" (let-pass list). UTF-8 without a
// byte-order mark, one entry per line, every line ended by CR LF, the last
// one included; an empty list is an empty file.
//
// Reading accepts CR LF, LF or CR line ends and a leading byte-order mark,
// lower-cases every line, and leaves out empty and blank lines (an empty entry
// would match every message). Each line is decoded by itself: a line that is
// not valid UTF-8 is read as ISO Latin 1 (its neighbours keep their UTF-8
// text), and its bytes are written back as they came while its entry is in
// the list, so that a list loaded and saved without an edit keeps its bytes.
// A missing file gives the list's built-in defaults; an existing empty file
// gives an empty list.
//
// Writing goes through QSaveFile: a failure (full disk, crash) leaves the
// previous file whole.

#include "core/RegleQuit.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class Dico;

namespace DicosFichiers {

inline const QString NomBloquer = QStringLiteral("Dico Block Word.txt");
inline const QString NomPasser = QStringLiteral("Dico LetPass Word.txt");

// The files of the preferences folder `dossierPref` (its link followed).
QString CheminBloquer(const QString &dossierPref);
QString CheminPasser(const QString &dossierPref);

// Built-in entries for a missing file.
QStringList DefautsBloquer();
QStringList DefautsPasser();

// The entries a file's bytes hold (before the list's own clean-up).
// `brutes`, when given, receives the bytes of each line that was not UTF-8,
// under the entry the list makes of it (Dico::Normaliser).
QStringList LireTexte(const QByteArray &octets, QHash<QString, QByteArray> *brutes = nullptr);
// The bytes of a file holding these entries: UTF-8, except an entry found in
// `brutes`, written with those bytes.
QByteArray EcrireTexte(const QStringList &entrees, const QHash<QString, QByteArray> &brutes = {});

} // namespace DicosFichiers

// Fills both lists from the files in `dossierPref` (its link followed), block
// list first. On a failure (folder not found, a file that cannot be read)
// it beeps once, shows the load error naming the file, and answers false: the
// caller ends the program without saving, so neither file is touched.
bool DicosCharger(Dico &bloquer, Dico &passer, const QString &dossierPref);

// Writes both lists, block list first. A missing preferences folder writes
// nothing and says nothing. A failure to write beeps three times, shows the
// internal error box, and leaves that file and the files after it as they
// were; the answer is false then. `bilan`, when given, receives the paths
// of the files written and of those left unwritten.
bool DicosSauver(const Dico &bloquer, const Dico &passer, const QString &dossierPref,
                 ReglesApp::BilanSauvegarde *bilan = nullptr);
