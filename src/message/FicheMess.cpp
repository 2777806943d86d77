#include "message/FicheMess.h"

#include "textcodec/Entetes.h"

namespace {

// A header's value for the identity check: unfolded, outer blanks removed,
// otherwise the bytes as received.
QByteArray ValeurIdentite(const platform::MimeMessage &m, const char *nom)
{
    return textcodec::DeplieEntete(m.header(QByteArray(nom))).trimmed();
}

// The body as received: what follows the first empty line.
QByteArray CorpsBrut(const QByteArray &brut)
{
    qsizetype fin = brut.indexOf("\r\n\r\n");
    if (fin >= 0)
        return brut.mid(fin + 4);
    fin = brut.indexOf("\n\n");
    return fin >= 0 ? brut.mid(fin + 2) : QByteArray();
}

} // namespace

FicheMess CreerFicheMess(const ContexteDecodage &ctx, const platform::MimeMessage &message, bool base64,
                         int nbLignChargees)
{
    FicheMess f;
    const QByteArray source = message.source();

    f.EmailTHtml = TexteHtml(ctx, message.bodyHtml(), EntetesPartie(source, true), base64);
    f.EmailPText = TextePlain(ctx, message.bodyPlainText(), EntetesPartie(source, false), base64);

    // The whole To and Cc values, continuation lines included: an own
    // address on the second line of a folded header counts like any other.
    f.EmailDestA = DecodeEntete(ctx, message.to());
    f.EmailDestCC = DecodeEntete(ctx, message.cc());

    f.EmailDate = ctx.Date_fd(QString::fromLatin1(textcodec::DeplieEntete(message.header("Date")).trimmed()));
    f.EmailTaille = TexteTaille(source, nbLignChargees);

    QStringList noms;
    for (const platform::MimeMessage::Attachment &a : message.attachments()) {
        const QString nom = DecodeNomFichier(ctx, a.name).trimmed();
        if (!nom.isEmpty())
            noms.append(nom);
    }
    f.EmailPJ = noms.join(QStringLiteral(", "));
    f.NbPJ = int(noms.size());

    f.EmailNo = message;
    // The record lives until the next retrieval: the texts keep only their
    // own length, not the room their decoding reserved.
    for (QString *t : {&f.EmailTHtml, &f.EmailPText, &f.EmailDestA, &f.EmailDestCC, &f.EmailTaille})
        t->squeeze();
    return f;
}

bool MemeMessage(const platform::MimeMessage &liste, const platform::MimeMessage &reponse)
{
    if (liste.isNull() || reponse.isNull())
        return false;
    if (liste.fromAddress().compare(reponse.fromAddress(), Qt::CaseInsensitive) != 0)
        return false;
    if (liste.subject().compare(reponse.subject(), Qt::CaseInsensitive) != 0)
        return false;
    const QByteArray id = ValeurIdentite(liste, "Message-ID");
    const QByteArray date = ValeurIdentite(liste, "Date");
    if (id != ValeurIdentite(reponse, "Message-ID") || date != ValeurIdentite(reponse, "Date"))
        return false;
    if (!id.isEmpty() || !date.isEmpty())
        return true;
    // Neither header to tell two messages apart: the lines read again must
    // be the first lines of the body listed.
    return CorpsBrut(liste.rawSource()).startsWith(CorpsBrut(reponse.rawSource()));
}
