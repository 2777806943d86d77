#pragma once

// The utility module: the program-wide flags (core/Fncts.h) and the free
// functions every part of the program shares: cutting localised texts at
// their marks, the message dialog and the file choosers, path texts and file
// helpers, text cleaning, address lists, pauses, beeps and rate-limited sounds.
//
// File and folder items are absolute path texts in the platform's form
// ("/home/ann/Mail.txt"); the empty text stands for no item.

#include "core/Fncts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class QObject;

namespace platform {
class CoopThread;
class Sound;
} // namespace platform

namespace Fncts {

// --- localised texts with marks ---------------------------------------------

// Piece n (counted from 1) of a text cut at the mark "¿%". With no such piece
// (n below 1, or above the number of pieces) the plain message box of internal
// errors names the call and the empty text is returned.
QString FracTexte(const QString &text, qint16 n);

// Piece 1, value 1, piece 2, value 2 … piece n+1 for n values, each piece read
// with FracTexte: a text with fewer marks than values (a faulty translation)
// costs one report per missing piece, and pieces beyond the values are lost.
QString FracJoindre(const QString &text, const QStringList &values);

// --- the message dialog and the file choosers -------------------------------
//
// All three go through platform::Ui(), so a test answers them without any
// window. The real service (core/QtUiServices) shows a modal dialog and runs
// its exec() on the GUI thread: these functions are called only from GUI code
// (handlers of user actions, the request dispatcher), never from a worker,
// which posts a request instead. While the dialog shows, DrapDiagBox is True
// and DrapMenu is False; both get back their former values on every way out,
// an exception included.

enum : qint16 {
    ReponseAucune = 0,
    ReponseAction = 1,
    ReponseAnnuler = 2,
    ReponseAutre = 3,
};
enum : qint16 {
    IconeNote = 0,
    IconeAttention = 1,
};

// Returns 1 (action button), 2 (cancel), 3 (alternate) or 0 (none of them).
// The cancel and alternate buttons show only with a caption. Escape and a
// close of the dialog's window give `escapeAnswer` when that button shows
// (0 always can be asked), else 0: a caller whose cancel button is the risky
// choice passes the harmless answer here. An empty action caption first shows
// an internal report, then the dialog with a default caption. `parent` is
// ignored: the dialog is modal to the whole application.
qint16 MyDialogBox(const QString &message, const QString &explanation, const QString &action,
                   const QString &cancel, const QString &alternate, qint16 icon, QObject *parent = nullptr,
                   qint16 escapeAnswer = 2);

// The open-file chooser. `startItem`: a folder to start in, or a file whose
// folder to start in; empty for the documents folder. `filter`: file kind
// names (see core/FileTypes) separated by ";", empty for any file. Returns the
// chosen file as named (a link stays a link), empty when cancelled.
QString MyDialogLoad(const QString &startItem, const QString &title, const QString &filter,
                     QObject *parent = nullptr);

// The save-file chooser: as MyDialogLoad; a folder or no start item offers
// `suggestedName`, a file start item offers that file's own name.
QString MyDialogSave(const QString &startItem, const QString &title, const QString &filter,
                     const QString &suggestedName, QObject *parent = nullptr);

// Where a chooser starts and which name it offers (the rules above), for the
// choosers and their tests.
struct DepartChoix {
    QString dossier;
    QString nom;
};
DepartChoix DepartChoixFichier(const QString &startItem, const QString &suggestedName);

// --- path texts and file helpers --------------------------------------------
//
// A path text is the stored form of a place: the volume's name, the folders
// below it and the item's own name joined by single backslashes, a folder's
// text ending in one more backslash. On this platform "/" is the one volume;
// having no name it is left out, so a text begins with the first folder below
// it: "/home/ann/Mail.txt" is "home\ann\Mail.txt" and "/home/ann" is
// "home\ann\". The reader takes that first field as the folder of that name
// below "/" (ignoring letter case when no exact match exists).

// The path text of `path` (made absolute). With `markFolder` a folder's text
// ends in a backslash.
QString AbsPath_f(const QString &path, bool markFolder);

// The item a path text names, or empty when it names no reachable place: a
// folder part with an empty name or a missing folder gives empty; a missing
// last item is returned all the same (test it with PasNil_Existe_Alias).
// With `lastNoAlias` a link as the last item is returned as the link,
// otherwise as its target.
QString GetFitemAbsPath(const QString &pathText, bool lastNoAlias);

// The item is set and exists (a dangling link does not). With `checkAlias`, a
// link counts only when its target is not itself a link.
bool PasNil_Existe_Alias(const QString &path, bool checkAlias);

// The item with a link as its last name followed one step (the target of a
// link, the same place otherwise), absolute; empty for empty.
QString GetTargetItem_f(const QString &path);

// No package folders on this platform: always false.
bool IsPackage_f(const QString &path);
// `path` is a folder (links followed) and not a package.
bool DossPasPack_f(const QString &path);

// The number of entries of the tree under `folder`, the folder itself
// included, whose own names do not begin with "." (the entries of a hidden
// folder still count). Counted natively; links are counted, never followed.
// 0 when `folder` is not a readable folder.
quint32 CountVis_fSH(const QString &folder);

// Removes a file, a link or a whole folder tree: the files of a folder first,
// then its folders depth first, then the folder. A link is removed, never
// followed. True when something could not be removed (or, with `stopAware`,
// ArretUrg was set; a failure then sets ArretUrg). False when `path` is gone.
bool RemoveFileOrFolder(const QString &path, bool stopAware);

// Replaces a file's content atomically: a crash or a full disk leaves the
// previous file whole. The new bytes are flushed and measured before they may
// replace the old file, since a write cut short by a full disk can still
// commit. With `garderBak` the previous file is first copied to the same name
// followed by ".bak". With `prive` the file is readable by its owner only.
bool EcrireFichierAtomique(const QString &chemin, const QByteArray &octets, bool garderBak = false, bool prive = false);

// --- text helpers -----------------------------------------------------------

// Cleans a text, in this order: line ends (CR LF, CR, LF) deleted when
// `deleteLineEnds`; runs of each character of `collapse` shrunk to one (and,
// with `trim`, one of them dropped at each end); NUL and every character of
// `remove` deleted; then the text cut to `maxLength` characters when above 0
// (never inside a surrogate pair).
QString PurgeTexte(const QString &text, qint16 maxLength, const QString &remove, const QString &collapse,
                   bool trim, bool deleteLineEnds);

// Position of the n-th occurrence of `sub` in `text` (positions from 1).
// From the left: the position of its first character. From the right
// (`fromRight`): counted from the end, the position of its last character
// where the text's last character is 1. 0 when not found or the arguments are
// not usable. The search covers `first` to `last` (positions from the left).
qint16 InStrDG(qint16 first, const QString &text, qint16 last, const QString &sub, qint16 n, bool fromRight);

// An independent copy of a date to the whole second; no date gives no date.
QDateTime MemeDate(const QDateTime &date);

// One line describing the build: platform, word size and compiler version.
QString TypeCompil();

// --- files read a line at a time -------------------------------------------

// Where a file's lines end.
enum class FinsDeLigne {
    LF,     // at each LF, a CR before it staying in its line: n LF make n + 1
            // lines, the last one possibly empty
    Toutes, // at each CR LF, CR or LF: a last line without its line end is
            // one, nothing after the last line end is none
};

// The lines of `octets`, their line ends left out. The views point into `octets`.
QList<QByteArrayView> LignesDe(QByteArrayView octets, FinsDeLigne fins);

// One line of a text file that may mix encodings: its text, UTF-8 where the
// line is valid UTF-8 and ISO Latin 1 where it is not. Such a line keeps the
// bytes it came with, so that a file read and written back without an edit
// keeps its bytes.
struct LigneLue {
    QString Texte;
    bool Latin1 = false; // the line was not UTF-8
    QByteArray Octets;   // its bytes as read when Latin1, empty otherwise
};

// The lines of `octets` (see LignesDe), each decoded by itself: one stray
// byte costs only its own line.
QList<LigneLue> LireLignes(QByteArrayView octets, FinsDeLigne fins);

// --- e-mail address lists ---------------------------------------------------

// Strips display names: "Ann <ann@mail.test>, bo@site.test" gives
// "ann@mail.test, bo@site.test".
QString SupLabelEmail(const QString &list);
// Normalises the commas of a list; `spaced` joins the items with " , ".
QString SepEmailsVirg(const QString &list, bool spaced);
// At least one address, and every address passes the syntax rules.
bool ValidEmails(const QString &list);

// --- pauses, beeps and sounds -----------------------------------------------
//
// A pause never blocks the event loop: it is a coroutine that the caller
// co_awaits, and other events (timers, sockets, the workers) go on meanwhile.
// Program code that must not act on user input during a pause relies on
// DrapMenu being False, as during every run.

// Returns once the tick clock has grown by `ticks` (1/60 s each); 0 returns at once.
QCoro::Task<> Pause(quint16 ticks);
// The same inside a cooperative worker, through its own sleep, so that killing
// the worker ends the pause.
QCoro::Task<> Pause(platform::CoopThread &thread, quint16 ticks);

// `n` system beeps (through platform::Ui()): the first at once, each further
// one 10 ticks after the one before, from a timer. Returns at once: the event
// loop goes on between the beeps. The beeps still due are noted with the
// services (platform::NoteBeepsDue), and a box asked for meanwhile (message
// dialog, plain message box, file chooser) opens after the last, so that
// "three beeps, then the box" holds for a caller that shows its box right
// after the call. Nothing for n of 0 or less.
void BeepNbT(qint16 n);

// Plays a sound under the program-wide rate limit: a request that comes 5
// ticks or less after the last accepted one started (or, when that one was
// waited for, ended) is dropped. A sound that is still playing gets a copy played over
// it. With `waitEnd` the task ends when the sound has stopped (bounded by its
// length plus a margin; at once where no audio device exists). A null sound
// plays nothing. Without `waitEnd` the task is over when the call returns: the
// caller may drop it without co_await.
QCoro::Task<> PlayT(platform::Sound *sound, bool waitEnd);

// The rate limit of PlayT, on any clock (ticks).
class LimiteSon
{
public:
    // Accepted when more than 5 ticks have passed since the stamp.
    bool Accepte(qint64 now) const { return now > m_stamp + 5; }
    void Marquer(qint64 now) { m_stamp = now; }
    qint64 Stamp() const { return m_stamp; }

private:
    qint64 m_stamp = 0;
};

} // namespace Fncts
