/*
 * Implements the reply rules as plain functions over strings, account records and the SMTP client.
 * The reply path runs RepEnvEmail on a Selection to get a Commande, then ChampsCompose to turn it
 * into compose-window fields; the send path runs NettoyerListe on each list, then VerifierEnvoi,
 * Message and ReglerClient. Only CadreOuverture writes back into its argument and only
 * ReglerClient changes an object; the others return new values. FinLigne, an LF, is the separator
 * the body, the signatures and finsEnLF share.
 */
#include "ui/reply/ReglesReponse.h"

#include "platform/SmtpClient.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QRegularExpression>
#include <QUrl>

namespace Reponse {

namespace {

const QString FinLigne = QStringLiteral("\n");

QString encode(const QString &texte)
{
    // toPercentEncoding keeps only letters, digits and - . _ ~ and encodes the rest from UTF-8: "a
    // b@c" becomes "a%20b%40c". The result is plain ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(texte));
}

// The text with every line end (CR LF, CR, LF) as LF.
QString finsEnLF(const QString &texte)
{
    QString t = texte;
    // CR LF must go first: replacing lone CR first would turn "a\r\nb" into "a\n\nb", one line end
    // doubled.
    t.replace(QStringLiteral("\r\n"), FinLigne);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

// --- the reply command ------------------------------------------------------------

QString CopiesATous(const QString &destA, const QString &destCC)
{
    // Example: "a@x" and "b@y" give "a@x , b@y"; when one side is empty the other is returned
    // alone, with no stray separator.
    if (destCC.isEmpty())
        return destA;
    if (destA.isEmpty())
        return destCC;
    return destA + QStringLiteral(" , ") + destCC;
}

qint16 CompteNomme(const QString &nom, const QStringList &nomsComptes)
{
    // First match wins: with names {"Work", "work"} the name "WORK" gives 0. An empty list gives
    // -1.
    for (qsizetype i = 0; i < nomsComptes.size(); ++i)
        if (nomsComptes.at(i).compare(nom, Qt::CaseInsensitive) == 0)
            return qint16(i);
    return -1;
}

QString LienMailto(const QString &destinataire, const QString &objet, const QString &copies)
{
    // Each part is encoded alone, so an & or ? in the subject cannot open a new query field: "A&B"
    // becomes "A%26B".
    QString lien = QStringLiteral("mailto:") + encode(destinataire) + QStringLiteral("?Subject=") + encode(objet);
    if (!copies.isEmpty())
        lien += QStringLiteral("&cc=") + encode(copies);
    return lien;
}

Commande RepEnvEmail(bool dansProgramme, const Selection &s, const QStringList &nomsComptes)
{
    Commande c;
    QString nomCompte;
    // The reply fields come only from a single selected row; the Alt copies are taken only then
    // too.
    if (s.UneLigne) {
        if (s.Alt)
            c.Copies = CopiesATous(s.EmailDestA, s.EmailDestCC);
        c.Destinataire = s.De;
        c.Objet = Localisation::Txt_Re() + s.Objet;
        nomCompte = s.Cpte;
    }
    // This path never reads the account names, so it works with no account at all.
    if (!dansProgramme) {
        // Nothing to answer through the mail program without one row.
        if (!s.UneLigne) {
            c.issue = Issue::Bip;
            return c;
        }
        c.issue = Issue::Mailto;
        c.Lien = LienMailto(c.Destinataire, c.Objet, c.Copies);
        return c;
    }
    // In the program an empty account list beeps even when a row is selected.
    if (nomsComptes.isEmpty()) {
        c.issue = Issue::Bip;
        return c;
    }
    // Without a row no name is looked for: account names are never empty.
    const qint16 trouve = s.UneLigne ? CompteNomme(nomCompte, nomsComptes) : qint16(-1);
    // An unknown account falls back to the first in the user's order. Example: Cpte "Home" with
    // names {"work", "home"} gives 1; Cpte "Other" gives 0.
    c.Compte = trouve >= 0 ? trouve : qint16(0);
    c.issue = Issue::Fenetre;
    return c;
}

Champs ChampsCompose(const Commande &c, const QList<FicheCpte> &comptes)
{
    Champs f;
    f.A = Fncts::SupLabelEmail(c.Destinataire);
    f.Cc = Fncts::SupLabelEmail(c.Copies);
    f.Objet = c.Objet;
    f.TampIndex = c.Compte;
    // The bounds check keeps a Compte outside the list from reaching at(); the body then stays
    // empty. Example: signature "Bob\r\nCo" makes the body "\nBob\nCo".
    if (c.Compte >= 0 && c.Compte < comptes.size()) {
        const QString signature = SignatureCorps(comptes.at(c.Compte).Signatur);
        if (!signature.isEmpty())
            f.Corps = FinLigne + signature;
    }
    return f;
}

// --- the compose window -----------------------------------------------------------

QString SignatureCorps(const QString &signature)
{
    return finsEnLF(signature);
}

// Example: body "Hi\nSig A", old "Sig A", new "Sig B" gives "Hi\nSig B". If the user edited the
// end, nothing is cut and the new signature follows the edited text; an empty new signature only
// removes.
QString EchangerSignature(const QString &corps, const QString &ancienne, const QString &nouvelle)
{
    QString b = corps;
    const QString s = SignatureCorps(ancienne);
    if (!s.isEmpty()) {
        const QString fin = FinLigne + s;
        if (b.endsWith(fin, Qt::CaseInsensitive))
            b.chop(fin.size());
    }
    const QString s2 = SignatureCorps(nouvelle);
    if (!s2.isEmpty())
        b += FinLigne + s2;
    return b;
}

Activation EnabDisBtns(bool formulaire, bool annuler, bool drapEnvMail)
{
    return Activation{formulaire, annuler,
                      drapEnvMail ? Localisation::Btn_Arreter() : Localisation::Btn_Annuler()};
}

QString FiltreAdresses(const QString &texte)
{
    return Fncts::PurgeTexte(texte, 300, QStringLiteral("\"\t"), QString(), false, true);
}

QString FiltreObjet(const QString &texte)
{
    return Fncts::PurgeTexte(texte, 300, QStringLiteral("\t"), QString(), false, true);
}

QString AdressesRemplies(const QString &liste)
{
    const QString coupee = FiltreAdresses(liste);
    // The same purge as FiltreAdresses with 0 in place of 300; when both give the same text
    // nothing was cut and it is returned whole.
    const QString entiere = Fncts::PurgeTexte(liste, 0, QStringLiteral("\"\t"), QString(), false, true);
    if (coupee == entiere)
        return entiere;
    // Cut: back to the last separator unless the cut fell on one.
    const auto separateur = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char(' '); };
    qsizetype fin = coupee.size();
    // Relies on entiere being longer than coupee whenever they differ. Example: cut text "a@x,
    // b@y" of whole "a@x, b@yz": the next whole character is "z", so the end backs over "b@y",
    // then over ", ", giving "a@x"; had the cut fallen just before a comma, only the trailing
    // separators would go.
    if (!separateur(entiere.at(fin))) {
        while (fin > 0 && !separateur(coupee.at(fin - 1)))
            --fin;
    }
    while (fin > 0 && separateur(coupee.at(fin - 1)))
        --fin;
    return coupee.left(fin);
}

QString NettoyerListe(const QString &liste)
{
    QString l = Fncts::SupLabelEmail(liste);
    l = Fncts::PurgeTexte(l, 0, QString(), QStringLiteral(" "), true, true);
    l = Fncts::SepEmailsVirg(l, false);
    // Spaces become commas before the final join, so addresses separated only by blanks end as
    // separate entries.
    l.replace(QLatin1Char(' '), QLatin1Char(','));
    return Fncts::SepEmailsVirg(l, true);
}

Refus VerifierEnvoi(const QString &a, const QString &cc, const QString &cci, const QString &objet,
                    const QString &expediteur)
{
    const auto videOuValide = [](const QString &l) { return l.isEmpty() || Fncts::ValidEmails(l); };
    // Checks run in this order and only the first failure is reported: bad addresses with an empty
    // subject give Adresses.
    if (!Fncts::ValidEmails(a) || !videOuValide(cc) || !videOuValide(cci))
        return Refus::Adresses;
    if (objet.isEmpty())
        return Refus::Objet;
    if (!ExpediteurValide(expediteur))
        return Refus::Expediteur;
    return Refus::Aucun;
}

QString Expediteur(const QString &userEmail)
{
    return userEmail.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).value(0);
}

bool ExpediteurValide(const QString &adresse)
{
    // ValidEmails reads a list: one address holds no comma.
    return !adresse.contains(QLatin1Char(',')) && Fncts::ValidEmails(adresse)
           && platform::isEnvelopeAddress(adresse);
}

QStringList Entrees(const QString &liste)
{
    const QString l = Fncts::SepEmailsVirg(liste, false);
    // Splitting an empty QString would give one empty entry, hence the explicit empty list.
    return l.isEmpty() ? QStringList() : l.split(QLatin1Char(','));
}

platform::OutgoingMail Message(const QString &expediteur, const QString &a, const QString &cc, const QString &cci,
                               bool copieMoi, const QString &objet, const QString &corps)
{
    QString copies = cc;
    if (copieMoi)
        copies = copies.isEmpty() ? expediteur : copies + QStringLiteral(", ") + expediteur;
    platform::OutgoingMail m;
    m.from = expediteur;
    m.to = Entrees(a);
    m.cc = Entrees(copies);
    m.bcc = Entrees(cci);
    m.subject = objet;
    m.body = finsEnLF(corps);
    return m;
}

void ReglerClient(platform::SmtpClient &client, const FicheCpte &compte)
{
    client.setAddress(compte.SmtpServer);
    client.setPort(compte.PortSmtp);
    client.setConnectionType(compte.SSLTypeOut);
    client.setConnectionMode(compte.SmtpMode);
    client.setSecure(compte.SecureSLout);
    if (compte.Authentif) {
        client.setUsername(compte.UserNameOut);
        client.setPassword(compte.UserPassOut);
    } else {
        // No login; the password the client held stays.
        client.setUsername(QString());
    }
}

QRect CadreOuverture(QList<qint16> &cadreMemo, QSize taille, QSize minimum, QSize ecran)
{
    // Padding with -1 makes a short stored frame fail the checks below, since a -1 left, width or
    // height never passes them.
    if (cadreMemo.size() < 4)
        cadreMemo.resize(4, -1);
    const int l = cadreMemo.at(0), t = cadreMemo.at(1), w = cadreMemo.at(2), h = cadreMemo.at(3);
    const bool valide = l >= 0 && t >= 38 && w >= minimum.width() && h >= minimum.height()
                        && l + w <= ecran.width() && t + h <= ecran.height();
    if (!valide)
        cadreMemo = {qint16((ecran.width() - taille.width()) / 2), qint16(150), qint16(taille.width()),
                     qint16(taille.height())};
    return QRect(cadreMemo.at(0), cadreMemo.at(1), cadreMemo.at(2), cadreMemo.at(3));
}

} // namespace Reponse
