#pragma once

// The checks that bring an account's connection settings back into their
// accepted ranges, the stored form of the mail program's path, the row the
// arrow keys of the lists lead to, and the start-up order check of the
// preferences reader. Widget-free; the application object and the windows
// call them.

#include <QList>
#include <QString>
#include <QStringList>

namespace ReglesApp {

// --- account settings --------------------------------------------------------

// TLS connection kind: 1, 3, 4 and 5 are kept, anything else gives 1.
qint16 VrifSSLtype(qint16 type);

// Outgoing security mode: 0 (STARTTLS) and 1 (TLS from the first byte) are
// kept, anything else gives 1.
qint16 VrifSMTPmode(qint16 mode);

// A port as typed or stored: 0 to 65535 are kept (0 is what an emptied field
// reads as, so the user can type a new number into it), a negative number or
// one above 65535 gives `defaultPort`. The whole range up to 65535 is
// accepted: a port is an unsigned 16-bit number, and ports such as 40000 are
// real ones.
quint16 VrifPort(qint64 port, quint16 defaultPort);

// The number an input field holds: blanks first allowed, an optional sign,
// then decimal digits up to the first other character; 0 when there is none.
// Saturates far beyond any accepted value.
qint64 NombreChamp(const QString &texte);

// The input filters of the account fields: the text that the field must show
// for what it holds, as a plain decimal integer (a minus sign for negatives,
// no grouping). When it differs from the field's text, the field beeps and
// takes it. A code is the number narrowed to signed 16 bits by keeping its
// low 16 bits, as a 16-bit setting holds it.
QString VrifPortTexte(const QString &texte, quint16 defaultPort);
QString VrifSSLtypeTexte(const QString &texte);
QString VrifSMTPmodeTexte(const QString &texte);

// --- the mail program --------------------------------------------------------
//
// The mail program started after a purge is an executable file (given by its
// absolute path) or a desktop entry (a ".desktop" file). Its path is kept as a
// path text (names joined by backslashes, the folder "/" left out: "/usr/bin/x"
// is "usr\bin\x"). A program inside the applications folder of its kind is
// stored relative to it: ":" followed by the rest of the path text below that
// folder. The applications folder of a desktop entry (a name ending in
// ".desktop", letter case ignored) is /usr/share/applications, that of any
// other program /usr/bin. The stored form says by its own name which folder
// it hangs from, so it rebuilds to the same full path.

// The applications folders as path texts ending in a backslash, each empty
// when the folder is not there.
struct DossiersApplis {
    QString Bureau;      // desktop entries: "usr\share\applications\"
    QString Executables; // executables: "usr\bin\"
};

// The folders of this system, looked up anew.
DossiersApplis DossiersApplisSysteme();

// With a non-empty `path` (a full path text): its stored form, relative when
// it lies below the applications folder of its kind (compared ignoring letter
// case), else unchanged. With an empty `path`: the full path text rebuilt from
// the stored `mailAppPath`; a stored full path comes back unchanged, and a
// relative one whose folder is missing comes back as its text after ":".
QString FaireMailAppPath(const QString &path, const QString &mailAppPath, const DossiersApplis &dossiers);
QString FaireMailAppPath(const QString &path, const QString &mailAppPath);

// The mail program to start when none was chosen: the desktop entry of the
// system's mail client (the default handler of "mailto" links in the
// desktop's "mimeapps.list" files, the older "defaults.list", then any
// handler the desktop's cache knows), in its stored form (":" and its name
// when it lies in the applications folder of desktop entries, else its full
// path text); empty when there is none. `config` are the configuration
// folders and `applications` the folders of desktop entries, in their order
// of precedence.
QString MailAppParDefaut(const QStringList &config, const QStringList &applications, const DossiersApplis &dossiers);
// The same for this system and its user.
QString MailAppParDefaut();

// --- lists -------------------------------------------------------------------

// The row an arrow key of a multiple-selection list leads to: `nNbre` -1 for
// up, +1 for down; `lignesSel` the selected rows (rows outside 0 to `lastRow`
// are not looked at). With one row selected: that row plus `nNbre`, kept
// within 0 and `lastRow`. With none or several: the first selected row for
// up, the last for down (row 0 when none). Another step with none or several
// rows selected beeps and shows an internal error box, then takes the step
// itself as the row. The result is always within 0 and `lastRow` (0 when
// `lastRow` is negative).
qint16 SelLignListe(const QList<int> &lignesSel, qint16 nNbre, qint16 lastRow);

// --- start-up order ----------------------------------------------------------

// The preferences reader sets the help-tag option before any window but the
// main window opens, since every other window takes its help tags from it
// when it opens. The internal error text for the open windows `titres`
// (titles in the order of the platform's window list): empty with one window
// or none.
QString CtrlOuvFenetresTexte(const QStringList &titres);

// The titles of the program's open windows (normal windows, dialogs and tool
// windows), in the order of the platform's window list.
QStringList TitresFenetresOuvertes();

// Shows the error box of CtrlOuvFenetresTexte, without a beep, when more than
// one window is open.
void CtrlOuvFenetres(const QStringList &titres);
void CtrlOuvFenetres();

} // namespace ReglesApp
