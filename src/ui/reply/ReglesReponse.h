#pragma once

// The reply and its compose window, without any widget: what the reply
// command makes of the selected message (a mailto link, or the fields of the
// compose window), the exchange of signatures when the sending account
// changes, the enabling of the compose window's controls, the field filters,
// the cleaning and checking of the address lists at Send, the sender's
// address, the message handed to the SMTP client and the client's settings,
// and where the compose window opens.
//
// Line ends inside the body are LF, the text area's own.

#include "core/FicheCpte.h"
#include "platform/OutgoingMail.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform {
class SmtpClient;
}

namespace Reponse {

// --- the reply command ------------------------------------------------------------

// What the command reads of the main window at the moment it runs.
struct Selection {
    bool UneLigne = false; // exactly one row of the message list is selected
    QString De;            // its cells "De", "Objet" and "Cpte"
    QString Objet;
    QString Cpte;
    QString EmailDestA;    // To and Cc of its message (the record its "No" names)
    QString EmailDestCC;
    bool Alt = false;      // the Alt key is held: an answer to all
};

enum class Issue {
    Bip,     // nothing to reply to: one beep
    Mailto,  // open `Lien` with the system
    Fenetre, // fill the compose window and show it
};

struct Commande {
    Issue issue = Issue::Bip;
    QString Destinataire; // the sender as listed, display name included
    QString Copies;       // answer to all: To and Cc of the message
    QString Objet;        // "Re: " and the listed subject
    qint16 Compte = 0;    // the sending account (compose window)
    QString Lien;         // the mailto link (mail program)
};

// The reply in the program (`dansProgramme`) or through the mail program,
// from the selection and the account names in the user's order. An empty
// account list leaves the compose window nothing to send from: a beep.
Commande RepEnvEmail(bool dansProgramme, const Selection &s, const QStringList &nomsComptes);

// An answer to all's copies: A, C or "A , C".
QString CopiesATous(const QString &destA, const QString &destCC);
// The first account whose name equals `nom`, letter case ignored; -1 when none.
qint16 CompteNomme(const QString &nom, const QStringList &nomsComptes);
// "mailto:" recipient "?Subject=" subject ["&cc=" copies], each part
// percent-encoded on its own.
QString LienMailto(const QString &destinataire, const QString &objet, const QString &copies);

// The compose window's fields as the command fills them.
struct Champs {
    QString A;     // To, display names dropped
    QString Cc;    // Cc, likewise
    QString Cci;   // Bcc: empty
    QString Objet;
    QString Corps; // empty, or a line end and the account's signature
    qint16 TampIndex = 0;
};
Champs ChampsCompose(const Commande &c, const QList<FicheCpte> &comptes);

// --- the compose window -----------------------------------------------------------

// A signature as the body holds it: line ends as LF.
QString SignatureCorps(const QString &signature);
// The body once the sending account has changed from one whose signature is
// `ancienne` to one whose signature is `nouvelle`: the old signature is cut
// when the body still ends with a line end and it (letter case ignored), and
// the new one is added after a line end.
QString EchangerSignature(const QString &corps, const QString &ancienne, const QString &nouvelle);

// What EnabDisBtns gives the controls.
struct Activation {
    bool Formulaire = false; // popup, copy-to-me box, the four fields, the body, Send
    bool Annuler = false;    // the Cancel button
    QString TexteAnnuler;    // "Arrêter" while a send is on, else "Annuler"
    friend bool operator==(const Activation &, const Activation &) = default;
};
Activation EnabDisBtns(bool formulaire, bool annuler, bool drapEnvMail);

// The filters run on each change of a field: the text it should hold.
QString FiltreAdresses(const QString &texte); // To, Cc, Bcc
QString FiltreObjet(const QString &texte);
// An address list as the program puts it into an address field: the field's
// filter, except that a list too long for the field loses whole addresses at
// its end rather than the end of one (a cut address may still be valid, and
// belong to someone else).
QString AdressesRemplies(const QString &liste);

// Send, step 1: an address list cleaned and joined with " , ".
QString NettoyerListe(const QString &liste);

enum class Refus {
    Aucun,
    Adresses,   // To not valid, or Cc or Bcc not empty and not valid
    Objet,      // empty subject
    Expediteur, // the account's own address is not one valid address
};
// The checks of Send on the cleaned lists, the subject and the sender.
Refus VerifierEnvoi(const QString &a, const QString &cc, const QString &cci, const QString &objet,
                    const QString &expediteur);

// The sender's address: the first entry of the account's own addresses
// (which may be followed by aliases, separated by blanks).
QString Expediteur(const QString &userEmail);
// One address that passes the program's address rules and can go into an
// SMTP envelope.
bool ExpediteurValide(const QString &adresse);

// The message SendMessage queues: the lists as the fields hold them (the copy
// to oneself added after the Cc entries), the body with LF line ends.
platform::OutgoingMail Message(const QString &expediteur, const QString &a, const QString &cc, const QString &cci,
                               bool copieMoi, const QString &objet, const QString &corps);
// The entries of a list, in order.
QStringList Entrees(const QString &liste);

// The client's settings from the sending account.
void ReglerClient(platform::SmtpClient &client, const FicheCpte &compte);

// Where the window opens from the stored frame {Left, Top, Width, Height}:
// the stored frame when it fits on the main screen (at least 38 from its
// top, at least the minimum size), else the window's present size centred
// across the main screen, 150 from its top. `cadreMemo` is rewritten with the
// fallback when the stored frame does not fit.
QRect CadreOuverture(QList<qint16> &cadreMemo, QSize taille, QSize minimum, QSize ecran);

} // namespace Reponse
