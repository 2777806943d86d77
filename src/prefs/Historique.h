#pragma once

#include "core/RegleQuit.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>

class AppState;
struct TextEncod;

// The history of removed messages on disk: "Historic Removed Mess.txt" in the
// real preferences folder, the very text of App.HistMessSupp (records, each
// closed by a line of 89 "*" and CR LF). It is read whole at start-up and,
// at quit or on an export, cut to its size limit at a record boundary and
// written whole.
namespace Prefs {

inline constexpr QStringView NomFichHist = u"Historic Removed Mess.txt";

// The line that closes every record, without its line end.
inline constexpr int LongSepHist = 89;

// A line (without its line end) is the separator: exactly 89 "*", neither
// more nor fewer, nothing else. For the history's bytes and its text alike.
template <typename Vue>
bool EstSepHist(Vue ligne)
{
    return ligne.size() == LongSepHist
        && std::all_of(ligne.begin(), ligne.end(), [](auto c) { return c == u'*'; });
}

// What is kept of a history (its UTF-8 bytes) that is `exces` bytes over its
// limit: the text after the first separator line that starts at or after
// byte `exces` (counted from 1) and after that line's end. A separator line
// is exactly 89 "*" on a line of its own, ended by CR LF (or LF, or the end
// of the text): a longer or shorter line of stars is not one. Without such a
// line, the text after the first line end at or after byte `exces` is kept,
// so the limit holds and no character is cut. Nothing is cut for an excess
// of 0 or less.
QByteArray CouperHistorique(const QByteArray &utf8, qint64 exces);

// Cuts App.HistMessSupp to App.HistMaxTaille thousands of bytes (in memory,
// before anything is written) and writes it whole, atomically, to `fichier`
// in the encoding named `encodage` (a converter name). A failure gives three
// beeps and a message box, and the answer false; the old file then stays whole.
// `bilan`, when given, receives `fichier` among those written or those failed.
bool HistSauver(AppState &app, const QString &fichier, const QByteArray &encodage,
                ReglesApp::BilanSauvegarde *bilan = nullptr);

// The history file of the preferences folder; empty without a folder.
QString CheminHist(const AppState &app);
// The encoding of the program's files (UTF-8 until the open step names one).
QByteArray EncodageFichiers();
// Writes the history to its file, cut to its limit, in the files' encoding,
// while the history in memory stays whole: a window showing it keeps its
// positions until the history is cut at the quit. A failure as HistSauver.
void HistEnregistrer(AppState &app);

// Whether the records of a purge can reach the history file now without
// losing anything, checked without changing anything on disk: an existing
// file is a file the program can read (a history it could not read must not
// be replaced by the part of it in memory), the folder takes the atomic
// write's new file (opened beside it and thrown away) and has room for a
// history at its limit (the limit, at least 100 KB, free on its disk, as
// `octetsLibres` tells; a disk that does not tell is not refused). True
// without a preferences folder: no file is kept.
using OctetsLibres = qint64 (*)(const QString &dossier);
// The bytes free for this user on the disk of `dossier`, -1 when unknown.
qint64 OctetsLibresDisque(const QString &dossier);
bool HistInscriptible(const AppState &app, OctetsLibres octetsLibres = OctetsLibresDisque);

// The history export: the same cut, then the whole history written to
// `fichier` in the row `encod` of the encoding list, through the encoder of
// the list (the converter that decodes that row). A row that this system
// cannot write is refused with a beep and its message before anything
// changes, the file and the history in memory included. The file is
// replaced atomically: a failure leaves it whole, with three beeps and the
// box "HistSauver, problem while writing file!".
enum class IssueExport { Refuse, Echec, Ecrit };
IssueExport HistExporter(AppState &app, const QString &fichier, const TextEncod &encod);

// Replaces App.HistMessSupp by the whole text of `fichier`, read in
// `encodage`, when the file exists. A failure gives three beeps and a
// message box, and the history keeps its text.
void HistCharger(AppState &app, const QString &fichier, const QByteArray &encodage);

} // namespace Prefs
