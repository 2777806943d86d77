#pragma once

// What a retrieved message turns into for the list and its record: decoded
// header values, readable bodies, the size text, the attachment names and
// the date. Widget-free; every function works on the bytes the POP3 client
// handed out and the tables of one `ContexteDecodage`.

#include "textcodec/CodeTables.h"
#include "textcodec/Dates.h"
#include "textcodec/TextEncod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class AppState;

// The tables the decoding reads: the encoding list, the character-code
// table, the month and zone tables of the date parser and the separators of
// the short date and time. Built once; read only afterwards.
struct ContexteDecodage {
    QList<TextEncod> EncodFich;
    textcodec::CodeTable Codes;
    QStringList MoisTexte;
    QStringList MoisNbreT;
    textcodec::TableDecHor Zones;
    QString ShortDateSep;
    QString ShortTimeSep;
    // The system's language and formats. A locale made from the system's
    // name gives the same texts on this platform without asking the system
    // again at every call.
    QLocale Locale = QLocale(QLocale::system().name());

    // The encoding list of this system and the tables shipped beside the
    // program (character codes, time zones).
    static ContexteDecodage Defaut();
    // The application's encoding list and character-code table when it has
    // built them (else those of Defaut()), with the shipped zone table.
    static ContexteDecodage DepuisApp(const AppState &app);

    // "Date: " value → local date; 1600-01-01 12:00:00 when unreadable.
    QDateTime Date_fd(const QString &valeur) const;
    // Display text: long or short form, with or without the time.
    QString Date_ft(const QDateTime &date, bool longue, bool heure) const;
};

// A header value as the list shows it: folding removed, every encoded word
// decoded by its own letter (B or Q, "_" a blank in Q) and charset, the text
// around the encoded words read as UTF-8 when it is valid UTF-8 (else as ISO
// Latin 1) and its quoted-printable codes and HTML entities replaced. No line
// end is left.
QString DecodeEntete(const ContexteDecodage &ctx, QByteArrayView brute);

// The "Objet" cell (CreerSujet): the decoded subject, or "Aucun objet" when
// that is empty. Not trimmed.
QString CreerSujet(const ContexteDecodage &ctx, QByteArrayView sujetBrut);

// The "De" cell: the decoded sender; empty for an empty sender.
QString NettoieExped(const ContexteDecodage &ctx, QByteArrayView deBrut);

// True when "Content-Transfer-Encoding: base64" stands in the raw source
// outside its HTML part (the HTML part being cut out as far as the plain
// part's content-type line). Used only where a body's own header block
// cannot be found.
bool DrapBase64(QByteArrayView brute);

// The header block (its lines, as the message object writes them) of the
// first text/html (`html`) or text/plain part that is not an attachment; the
// top-level block for a single-part message of that type (or, for plain
// text, of no declared type). Empty when there is none.
QByteArray EntetesPartie(const QByteArray &source, bool html);

// A parameter (e.g. "charset") of the Content-Type value of a header block,
// and the value of one of its headers, unfolded and trimmed; empty when absent.
QByteArray ValeurEntete(const QByteArray &bloc, QByteArrayView nom);
QByteArray ParametreContentType(const QByteArray &bloc, QByteArrayView param);

// A body as text: decoded from its own transfer encoding (base64 or
// quoted-printable; with no header block found, base64 when `base64Repli`),
// read in its own charset (a charset that names no encoding of the list is
// read by the system's converter of that name, else as ISO Latin 1; without
// one, UTF-8 when valid), line ends made CR LF.
// `qpDecode` tells whether codes were decoded here.
struct CorpsDecode {
    QString texte;
    QByteArray encodage; // the transfer encoding, lower case ("" when none)
};
CorpsDecode DecodeCorps(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                        bool base64Repli);

// `EmailTHtml`: the HTML body as readable text; `EmailPText`: the plain body.
QString TexteHtml(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                  bool base64Repli);
QString TextePlain(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                   bool base64Repli);

// `EmailTaille`: the byte count grouped by three with blanks, ">" in front
// when the source holds at least `nbLignChargees` - 1 line ends.
QString TexteTaille(const QByteArray &source, int nbLignChargees);

// A file name as the message gives it (RFC 2231 "charset'lang'%XX" value, or
// encoded words, or plain text) turned into text.
QString DecodeNomFichier(const ContexteDecodage &ctx, const QByteArray &brut);

// Every CR LF, CR or LF made CR LF.
QString NormaliseFinsLigne(const QString &texte);
