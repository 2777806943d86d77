#pragma once

#include "core/FicheCpte.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

// The preferences file "Sordane Prefs.txt" as data: every value the file
// holds, its reading (from bytes) and its writing (to bytes). No file, no
// window, no application object: PrefsFichier.h moves the values between the
// file, the application state and the windows.
//
// The file: UTF-8 without byte-order mark; one line per setting made of the
// key, " :@: " and the value, each line ended by CR LF (the last one too);
// the 44 global keys in a fixed order, then one block per account closed by
// a terminator line. Reading accepts LF, CR LF and CR line ends, a leading
// byte-order mark, keys in any order and any letter case, and never fails.
namespace Prefs {

inline constexpr QStringView NomFichPrefs = u"Sordane Prefs.txt";
inline constexpr QStringView Separateur = u" :@: ";
inline constexpr QStringView CleTerminateur = u"@##@ @##@ @##@ @##@ @##@ @##@";
inline constexpr QStringView ValTerminateur = u"@##@";
inline constexpr QStringView CleAncienne = u"Code Createur Clef";
// A TAB and a fixed word: stored, scrambled, in place of an outgoing password
// that equals the incoming one when the passwords live in a keychain.
inline constexpr QStringView MarqueTrousseau = u"\tJeMetsN'importeQuoi";

// The message list's column widths in the main window's layout (13 columns).
inline constexpr QStringView LargColonnesDefaut = u"20,30,30,*,2*,2*,120,70,40,0,0,0,0";
// The main window's minimum size; a refused frame falls back to it.
inline constexpr qint16 MinLargeurMain = 500;
inline constexpr qint16 MinHauteurMain = 300;
// The last row of the encoding list.
inline constexpr qint16 DerniereLigneEncod = 105;

// Left, top, width, height.
struct Cadre {
    qint16 L = 0, T = 0, W = 0, H = 0;
    bool operator==(const Cadre &) const = default;
};

// What one reading found besides the values.
struct Lecture {
    int NbBlocsFermes = 0;        // account blocks closed by a terminator line
    bool PremierDemarrage = false; // no block was closed: a default account was added
    bool CleAncienne = false;     // the file carries the key of a beta version
    bool FenetreDetailsLue = false;
    bool FenetreSocketLue = false;
    int NbPassNonDecodes = 0;     // stored passwords kept as they were (wrong key)
    bool LectureEchouee = false;  // the file exists but could not be read: put it aside before saving
    // The bytes hold no usable preferences: not blank, yet no account block
    // was closed (no known key, a byte-order mark of another encoding, random
    // bytes, a file cut before its first account was complete), or a later
    // account was begun and never closed (a file cut inside it). Every file
    // the program writes closes each block it begins.
    bool Inutilisable = false;
    // No file was read at start (missing, unreadable or unusable): the saves
    // of this run leave the ".bak" as it is, since it may be the only copy
    // of the user's accounts.
    bool SansBak = false;
    bool operator==(const Lecture &) const = default;
};

// Every value of the file, with the defaults a reading starts from (the
// reader's defaults, and the main window's layout state for its controls).
struct PrefsModel {
    // 1: the launch date text (SQL form). Reading: the text of the last line;
    // DateDerLaunch holds the date of the last line that converted.
    QString DateLaunch;
    QDateTime DateDerLaunch;
    bool AutoCheckUpdt = false;              // 2
    bool AffHelpTag = true;                  // 3
    bool WMvisible = true;                   // 4
    Cadre FenetreWinMain{-1, -1, 0, 0};      // 5 (the frame rule refuses the default)
    Cadre FenetreWinLog{-1, -1, 0, 0};       // 6
    Cadre FenetreWinMessage{-1, -1, 500, 540}; // 7
    bool EmCcMoi = false;                    // 8
    qint16 Separator = 249;                  // 9: top of the splitter
    qint16 TabPanelMessFiltr = 0;            // 10
    QString FichierLog;                      // 11: path text, empty for none
    qint32 HistMaxTaille = 200;              // 12: thousands of bytes, at least 100
    qint16 EncodageHist = 0;                 // 13: 0 .. 105
    QString PathMailApp;                     // 14: empty for none
    bool LaunchAppApresPurge = false;        // 15
    bool ReleverApresPurge = false;          // 16
    bool ReleverAuto = false;                // 17
    bool PurgerAuto = false;                 // 18
    QString DelaiTempo = QStringLiteral("5");          // 19
    QString NbreLigneACharger = QStringLiteral("200"); // 20
    bool VerifierDestinataires = true;       // 21
    QString LargColonnesListeMess = LargColonnesDefaut.toString(); // 22
    qint16 LBmessSortCol = 1;                // 23
    qint16 LBmessSortDir = 1;
    qint16 TailleTexteListe = 2;             // 24: row 0 .. 7
    qint16 TailleTexteEdField = 2;           // 25: row 0 .. 10
    bool WinCptMessGlobal = false;           // 26
    bool AffCpteMess = false;                // 27
    Cadre FenetreCpteMess{-1, -1, -1, -1};   // 28
    bool AffDetails = false;                 // 29
    QString FenetreDetails;                  // 30: "L,T,W,H" as handed over
    bool AffSocket = false;                  // 31
    QString FenetreSocket;                   // 32: "L,T,W,H" as handed over
    bool MotsGras = true;                    // 33
    bool PasQuitQdClose = false;             // 34
    bool AutoActivWin = true;                // 35
    bool AutoHideWin = false;                // 36
    bool DrBadgeIcon = false;                // 37: written, never read back
    bool BounceDock = false;                 // 38
    bool QueSiNouvMess = true;               // 39
    qint16 VolSon = 80;                      // 40
    bool PasSuppSiIDdiff = true;             // 41
    bool UtilTroussAcces = false;            // 42
    bool PortDsNomClef = false;              // 43
    QString AppPassW;                        // 44: the start-up password in clear

    QList<FicheCpte> Comptes;

    // What the last reading found (not written).
    Prefs::Lecture Lecture;

    bool operator==(const PrefsModel &) const = default;

    // The whole file. With `modeTrousseau` the passwords are meant to live in a
    // keychain: no incoming password line, and the outgoing one only as the
    // marker when both passwords are equal.
    QByteArray Ecrire(bool modeTrousseau = false) const;

    // Reads a file's bytes. `dateDuJour` is the launch date text of this run
    // (what a file without "Date Launch" counts as); `nomCompteDefaut` the name
    // of an account made from defaults; `mailAppDefaut` the mail program a
    // file without "Path Mail App" gets (ReglesApp::MailAppParDefaut()).
    // Whatever the bytes, the result has at least one account.
    static PrefsModel Lire(const QByteArray &octets, const QString &dateDuJour, const QString &nomCompteDefaut,
                           const QString &mailAppDefaut = QString());
};

// An account made of the defaults (the name given).
FicheCpte CompteDefaut(const QString &nom);

// The SQL date-time text of a date: "yyyy-MM-dd HH:mm:ss".
QString TexteDateSQL(const QDateTime &date);
// A date from that text; invalid when the text is none.
QDateTime DateDeTexteSQL(const QString &texte);

// The value forms of the file.
// The leading decimal number of a text (blanks first allowed), truncated
// toward zero; 0 when there is none. Saturates beyond 64 bits.
qint64 ValNombre(QStringView texte);
// The low 16 bits of that number, as a signed value (65535 reads as -1).
qint16 Val16(QStringView texte);
// True exactly when the text is "True", letter case ignored.
bool ValBool(QStringView texte);
// A port: 1 to 65535 as written; -32768 to -1 as an earlier signed 16-bit
// writer stored the ports above 32767; anything else gives `defaut`.
quint16 ValPort(QStringView texte, quint16 defaut);
// Field n (from 1) of a text cut at `sep`; empty when there are fewer.
QString Champ(const QString &texte, QChar sep, int n);
Cadre ValCadre(const QString &texte);
QString TexteCadre(const Cadre &c);

// The main window's frame as read, kept only when it lies within the screen
// (when the screen's size is known) and is at least the minimum size;
// otherwise left 10, top 50 at the minimum size.
Cadre RegleCadre(const Cadre &c, int largeurEcran, int hauteurEcran);

} // namespace Prefs
