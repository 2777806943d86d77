#include "message/FicheMess.h"

#include "textcodec/Entetes.h"

namespace {

// A header's value for the identity check: unfolded, outer blanks removed,
// otherwise the bytes as received.
QByteArray ValeurIdentite(const platform::MimeMessage &m, const char *nom)
{
    return textcodec::DeplieEntete(m.header(QByteArray(nom))).trimmed();
}

// Where the body begins: after the first empty line (the whole answer when
// there is none).
qsizetype DebutCorps(const QByteArray &brut)
{
    qsizetype fin = brut.indexOf("\r\n\r\n");
    if (fin >= 0)
        return fin + 4;
    fin = brut.indexOf("\n\n");
    return fin >= 0 ? fin + 2 : brut.size();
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

bool MemeMessage(const platform::MimeMessage &liste, const platform::MimeMessage &reponse, int lignes)
{
    if (liste.isNull() || reponse.isNull())
        return false;
    if (liste.fromAddress().compare(reponse.fromAddress(), Qt::CaseInsensitive) != 0)
        return false;
    if (liste.subject().compare(reponse.subject(), Qt::CaseInsensitive) != 0)
        return false;
    const QByteArray id = ValeurIdentite(liste, "Message-ID");
    if (id != ValeurIdentite(reponse, "Message-ID"))
        return false;
    if (!id.isEmpty())
        return ValeurIdentite(liste, "Date") == ValeurIdentite(reponse, "Date");

    // No Message-ID: the very bytes the user saw.
    const QByteArray a = liste.rawSource();
    const QByteArray b = reponse.rawSource();
    const qsizetype corpsA = DebutCorps(a);
    const qsizetype corpsB = DebutCorps(b);
    if (corpsA != corpsB || QByteArrayView(a).first(corpsA) != QByteArrayView(b).first(corpsB))
        return false;
    qsizetype fin = corpsA;
    for (int i = 0; i < lignes && fin < a.size(); ++i) {
        const qsizetype nl = a.indexOf('\n', fin);
        fin = nl < 0 ? a.size() : nl + 1;
    }
    return QByteArrayView(b).sliced(corpsB) == QByteArrayView(a).sliced(corpsA, fin - corpsA);
}
