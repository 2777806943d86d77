#pragma once

// The message record `FicheMess`: what the list keeps of every message taken
// in by the current retrieval, and the table of those records. Entry i
// belongs to the list row whose "No" cell holds i + 1.

#include "classify/ListeMessages.h"
#include "platform/MimeMessage.h"
#include "runs/Decodage.h"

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

// True when the answer to a second TOP is the message a row was made from:
// same sender and subject (letter case ignored, no decoding, no trimming),
// and the same Message-ID and Date values (unfolded, exact). A message that
// lacks one of these headers must lack it in both; one that lacks both must
// also begin its body with the lines read again.
bool MemeMessage(const platform::MimeMessage &liste, const platform::MimeMessage &reponse);

// The records of the current retrieval. The classification reads them as
// its message source.
class TableMess : public SourceMessages
{
public:
    // Emptied when a retrieval starts, before its first account.
    void Vider() { m_fiches.clear(); }
    void Ajouter(FicheMess fiche) { m_fiches.append(std::move(fiche)); }
    int Count() const { return int(m_fiches.size()); }
    bool Existe(qsizetype index) const { return index >= 0 && index < m_fiches.size(); }
    const FicheMess &At(qsizetype index) const { return m_fiches.at(index); }

    // SourceMessages
    bool Fiche(qsizetype index, FicheClassif &fiche) const override;
    QByteArray SourceMess(qsizetype index, bool brute) const override;

private:
    QList<FicheMess> m_fiches;
};
