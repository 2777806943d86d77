#pragma once

// The message record `FicheMess`: what the list keeps of every message taken
// in by the current retrieval, and the identity check of the purge.

#include "message/Decodage.h"
#include "platform/MimeMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct FicheMess {
    platform::MimeMessage EmailNo; // the answer to TOP as the client delivered it
    QString EmailTHtml;            // readable text drawn from the HTML body
    QString EmailPText;            // the plain-text body, decoded
    QString EmailDestA;            // the To value, unfolded and decoded
    QString EmailDestCC;           // the Cc value, unfolded and decoded
    QString EmailTaille;           // "1 234", ">" in front when cut by TOP
    QString EmailPJ;               // the attachment names, ", " between them
    QDateTime EmailDate;           // local date of the Date header
    int NbPJ = 0;                  // the number of names in EmailPJ
};

// Builds the record of one retrieved message (the work of CreerTabEmail).
// `base64` is the intake's flag, read only where a body's own header block
// cannot be found; `nbLignChargees` the lines asked with TOP.
FicheMess CreerFicheMess(const ContexteDecodage &ctx, const platform::MimeMessage &message, bool base64,
                         int nbLignChargees);

// True when the answer to a second TOP (`lignes` lines) is the message a row
// was made from: same sender and subject (letter case ignored, no decoding,
// no trimming) and the same Message-ID (unfolded, exact). With a Message-ID,
// the Date values must be the same too. Without one, nothing short of the
// whole of what the user saw tells two messages apart: the header block
// must be the same byte for byte, and the lines read again must be the
// first `lignes` lines of the body listed (all of it when it has fewer).
bool MemeMessage(const platform::MimeMessage &liste, const platform::MimeMessage &reponse, int lignes);
