// The reply's rules without a window: what the reply command makes of the
// selection (mailto link or compose fields), the signature exchange, the
// enabling of the compose window, the field filters, the lists at Send, the
// sender's address, the message queued, the client's settings and where the
// window opens.
#include "platform/SmtpClient.h"
#include "ui/reply/ReglesReponse.h"

#include <QTest>

using namespace Reponse;

// Checks the pure reply rules of the Reponse namespace, each against a data table of inputs and
// expected results, with no window or network. RepEnvEmail turns a selection into a Commande.
// ChampsCompose turns that Commande into compose fields. EchangerSignature swaps signatures in the
// body. The filters and list helpers shape the address and subject fields. VerifierEnvoi,
// Expediteur, Message and ReglerClient prepare a send. CadreOuverture chooses the window frame and
// writes it back into the stored frame. The Refus enum is registered here so that a data column
// can hold it.
Q_DECLARE_METATYPE(Reponse::Refus)

namespace {

// Builds an account record that carries only a name and a signature. These are the only two fields
// that the reply and signature rules read in these tests.
FicheCpte compte(const QString &nom, const QString &signature)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.Signatur = signature;
    return c;
}

} // namespace

class TstReglesReponse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // In the table, the first group uses dansProgramme false and expects a mailto link. The second
    // group expects the compose window (Fenetre). A Bip row has no fields to compare, so its
    // remaining columns are placeholders.
    void commande_data()
    {
        QTest::addColumn<bool>("dansProgramme");
        QTest::addColumn<bool>("uneLigne");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("destA");
        QTest::addColumn<QString>("destCC");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("cpte");
        QTest::addColumn<QStringList>("comptes");
        QTest::addColumn<int>("issue");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<int>("compte");
        QTest::addColumn<QString>("lien");

        const QStringList deux{QStringLiteral("Perso"), QStringLiteral("Travail")};
        // Issue values are stored as int so that they fit a plain data column, and the test
        // compares them as int.
        const int bip = int(Issue::Bip), mailto = int(Issue::Mailto), fenetre = int(Issue::Fenetre);
        const QString a = QStringLiteral("bob@y.fr, Carl <carl@z.fr>"), c = QStringLiteral("dan@w.fr");
        // This is the link start that every mailto row shares: the selected sender as the address
        // and "Re: " plus the subject, both percent-encoded.
        const QString debut = QStringLiteral("mailto:Ann%20Dupr%C3%A9%20%3Cann%40x.fr%3E?Subject=Re%3A%20R%C3%A9union");

        QTest::newRow("mail program, one row") << false << true << false << a << c << "Réunion" << "Travail" << deux
                                               << mailto << "" << 0 << debut;
        // With Alt set, To and Cc are joined by " , " into Copies. The same text is appended to
        // the link, percent-encoded, as a cc parameter.
        QTest::newRow("mail program, Alt: To , Cc")
            << false << true << true << a << c << "Réunion" << "Travail" << deux << mailto << a + " , " + c << 0
            << debut + "&cc=bob%40y.fr%2C%20Carl%20%3Ccarl%40z.fr%3E%20%2C%20dan%40w.fr";
        // An empty side is dropped with its separator. Here only the To list is copied, and no
        // trailing " , " is added.
        QTest::newRow("Alt, empty Cc: To alone")
            << false << true << true << a << "" << "Réunion" << "Perso" << deux << mailto << a << 0
            << debut + "&cc=bob%40y.fr%2C%20Carl%20%3Ccarl%40z.fr%3E";
        QTest::newRow("Alt, empty To: Cc alone") << false << true << true << "" << c << "Réunion" << "Perso" << deux
                                                 << mailto << c << 0 << debut + "&cc=dan%40w.fr";
        // When both lists are empty, Copies is empty and the link gets no cc parameter at all.
        QTest::newRow("Alt, both empty: no cc") << false << true << true << "" << "" << "Réunion" << "Perso" << deux
                                                << mailto << "" << 0 << debut;
        // Without a selected row, the mail-program path has nothing to reply to and beeps,
        // whatever Alt holds.
        QTest::newRow("mail program, no row: beep")
            << false << false << false << "" << "" << "" << "" << deux << bip << "" << 0 << "";
        QTest::newRow("mail program, no row, Alt: beep")
            << false << false << true << a << c << "" << "" << deux << bip << "" << 0 << "";

        QTest::newRow("program: the row's account") << true << true << false << a << c << "Réunion" << "Travail"
                                                    << deux << fenetre << "" << 1 << "";
        QTest::newRow("program, Alt: copies") << true << true << true << a << c << "Réunion" << "Travail" << deux
                                              << fenetre << a + " , " + c << 1 << "";
        // The account is matched by name regardless of letter case: "tRAVAIL" still selects index
        // 1.
        QTest::newRow("program: account name in other letters")
            << true << true << false << a << c << "Réunion" << "tRAVAIL" << deux << fenetre << "" << 1 << "";
        // A row whose account no longer exists falls back to account 0 rather than refusing.
        QTest::newRow("program: account gone, account 0")
            << true << true << false << a << c << "Réunion" << "Ancien" << deux << fenetre << "" << 0 << "";
        // In program mode with no row, the window still opens on account 0. Copies stays empty
        // even though Alt is set.
        QTest::newRow("program, no row: account 0, nothing filled")
            << true << false << true << a << c << "Réunion" << "Travail" << deux << fenetre << "" << 0 << "";
        // In program mode with an empty account list, there is no sender to use, so the result is
        // a beep.
        QTest::newRow("program, no account: beep")
            << true << true << false << a << c << "Réunion" << "Travail" << QStringList() << bip << "" << 0 << "";
    }

    void commande()
    {
        QFETCH(bool, dansProgramme);
        QFETCH(bool, uneLigne);
        QFETCH(bool, alt);
        QFETCH(QString, destA);
        QFETCH(QString, destCC);
        QFETCH(QString, objet);
        QFETCH(QString, cpte);
        QFETCH(QStringList, comptes);
        QFETCH(int, issue);
        QFETCH(QString, copies);
        QFETCH(int, compte);
        QFETCH(QString, lien);

        Selection s;
        s.UneLigne = uneLigne;
        s.De = QString::fromUtf8("Ann Dupré <ann@x.fr>");
        s.Objet = objet;
        s.Cpte = cpte;
        s.EmailDestA = destA;
        s.EmailDestCC = destCC;
        s.Alt = alt;
        // Every selection field is set, even on rows that do not use it, so each row shows what
        // RepEnvEmail ignores.
        const Commande c = RepEnvEmail(dansProgramme, s, comptes);
        QCOMPARE(int(c.issue), issue);
        // A beep carries no fields worth comparing, so the test stops here.
        if (c.issue == Issue::Bip)
            return;
        QCOMPARE(c.Copies, copies);
        QCOMPARE(c.Lien, lien);
        // Only the window path fills Compte, Destinataire and Objet. They are filled only when a
        // row was selected.
        if (c.issue == Issue::Fenetre) {
            QCOMPARE(int(c.Compte), compte);
            QCOMPARE(c.Destinataire, uneLigne ? s.De : QString());
            QCOMPARE(c.Objet, uneLigne ? QStringLiteral("Re: ") + objet : QString());
        }
    }

    // The "Re: " prefix is always added, even when the subject already starts with one.
    void objetDejaRe()
    {
        Selection s;
        s.UneLigne = true;
        s.De = QStringLiteral("a@b.fr");
        s.Objet = QStringLiteral("Re: bonjour");
        QCOMPARE(RepEnvEmail(true, s, {QStringLiteral("P")}).Objet, QStringLiteral("Re: Re: bonjour"));
    }

    void champsCompose_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("corps");
        QTest::newRow("no signature: empty body") << "" << "";
        QTest::newRow("signature: an empty line above it") << "Ann\n--\nTel" << "\nAnn\n--\nTel";
        // Stored signatures may use CR LF or a lone CR. The body always comes out with plain LF
        // line ends.
        QTest::newRow("CR LF and CR in the stored signature") << "Ann\r\n--\rTel" << "\nAnn\n--\nTel";
    }

    void champsCompose()
    {
        QFETCH(QString, signature);
        QFETCH(QString, corps);
        Commande c;
        c.issue = Issue::Fenetre;
        c.Destinataire = QStringLiteral("Ann Dupré <ann@x.fr>");
        c.Copies = QStringLiteral("Bob <bob@y.fr> , dan@w.fr");
        c.Objet = QStringLiteral("Re: x");
        c.Compte = 1;
        // Compte 1 picks the second account, so the body gets "T"'s signature and not "autre".
        const Champs f = ChampsCompose(c, {compte("P", "autre"), compte("T", signature)});
        // The display name is stripped from Destinataire, leaving only the bare address in To.
        QCOMPARE(f.A, QStringLiteral("ann@x.fr"));
        // Display names are stripped from each Copies entry, and the " , " separators are kept.
        QCOMPARE(f.Cc, QStringLiteral("bob@y.fr , dan@w.fr"));
        QCOMPARE(f.Cci, QString());
        QCOMPARE(f.Objet, QStringLiteral("Re: x"));
        QCOMPARE(f.Corps, corps);
        // TampIndex records which account's signature is now in the body, for the next
        // EchangerSignature call.
        QCOMPARE(int(f.TampIndex), 1);
    }

    void echangerSignature_data()
    {
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("ancienne");
        QTest::addColumn<QString>("nouvelle");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("A to B, body untouched") << "\nSig A" << "Sig A" << "Sig B" << "\nSig B";
        // The old signature is found at the end of the body regardless of letter case. It is
        // replaced only when a line end comes before it.
        QTest::newRow("text kept, other letter case")
            << "Bonjour\n\nSIG a" << "Sig A" << "Sig B" << "Bonjour\n\nSig B";
        // If the body no longer ends with the old signature, nothing is removed and the new one is
        // appended on a line of its own.
        QTest::newRow("edited signature stays") << "Bonjour\nSig X" << "Sig A" << "Sig B" << "Bonjour\nSig X\nSig B";
        QTest::newRow("none to one") << "Bonjour" << "" << "Sig B" << "Bonjour\nSig B";
        // Removing a signature also removes the line end before it, so "Bonjour\nSig A" becomes
        // "Bonjour".
        QTest::newRow("one to none") << "Bonjour\nSig A" << "Sig A" << "" << "Bonjour";
        // The stored old signature is compared after its CR LF line ends become LF. That is how
        // the three-line signature in the body matches.
        QTest::newRow("several lines, stored with CR LF")
            << "Salut\nAnn\n--\nTel" << "Ann\r\n--\r\nTel" << "Bob" << "Salut\nBob";
        // A body that holds only the signature, with no line end before it, is not recognised. The
        // new signature is appended instead.
        QTest::newRow("signature alone without its line end stays") << "Sig A" << "Sig A" << "Sig B"
                                                                    << "Sig A\nSig B";
    }

    void echangerSignature()
    {
        QFETCH(QString, corps);
        QFETCH(QString, ancienne);
        QFETCH(QString, nouvelle);
        QFETCH(QString, attendu);
        // The round trip below is checked only on the first row, the one case where swapping back
        // must restore the body exactly.
        QCOMPARE(EchangerSignature(corps, ancienne, nouvelle), attendu);
        // And back, when the body was not edited in between.
        if (corps == QStringLiteral("\nSig A"))
            QCOMPARE(EchangerSignature(attendu, nouvelle, ancienne), corps);
    }

    void enabDisBtns_data()
    {
        QTest::addColumn<bool>("formulaire");
        QTest::addColumn<bool>("annuler");
        QTest::addColumn<bool>("envoi");
        QTest::addColumn<QString>("texte");
        // The caption reads "Arrêter" only while a send is on. In every other state it reads
        // "Annuler".
        QTest::newRow("sending") << false << true << true << "Arrêter";
        QTest::newRow("editing again") << true << true << false << "Annuler";
        QTest::newRow("closing by Cancel") << false << false << false << "Annuler";
    }

    void enabDisBtns()
    {
        QFETCH(bool, formulaire);
        QFETCH(bool, annuler);
        QFETCH(bool, envoi);
        QFETCH(QString, texte);
        // The expected Activation copies the form and Cancel flags straight from the inputs. Only
        // the caption depends on the send flag.
        QCOMPARE(EnabDisBtns(formulaire, annuler, envoi), (Activation{formulaire, annuler, texte}));
    }

    void filtres_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("adresses");
        QTest::addColumn<QString>("objet");
        QTest::newRow("clean") << "a@b.fr, c@d.fr" << "a@b.fr, c@d.fr" << "a@b.fr, c@d.fr";
        // The address filter drops double quotes, while the subject filter keeps them. That is the
        // only difference between the two filters shown here.
        QTest::newRow("double quote") << "\"Ann\" a@b.fr" << "Ann a@b.fr" << "\"Ann\" a@b.fr";
        QTest::newRow("tab") << "a\tb" << "ab" << "ab";
        // CR, LF and CR LF are removed, not replaced by blanks, so a pasted address split over
        // lines joins back into one.
        QTest::newRow("pasted line ends join") << "a@b.\r\nfr\nx\ry" << "a@b.frxy" << "a@b.frxy";
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << "ab" << "ab";
        // Both filters cap their text at 300 characters.
        QTest::newRow("cut at 300") << QString(310, QLatin1Char('x')) << QString(300, QLatin1Char('x'))
                                    << QString(300, QLatin1Char('x'));
    }

    void filtres()
    {
        QFETCH(QString, texte);
        QFETCH(QString, adresses);
        QFETCH(QString, objet);
        QCOMPARE(FiltreAdresses(texte), adresses);
        QCOMPARE(FiltreObjet(texte), objet);
    }

    void adressesRemplies_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("attendu");
        // 30 addresses of 13 characters joined by " , ": 30 * 13 + 29 * 3 = 477.
        QStringList trente;
        for (int i = 0; i < 30; ++i)
            trente << QStringLiteral("user%1@ex.com").arg(i, 2, 10, QLatin1Char('0'));
        const QString longue = trente.join(QStringLiteral(" , "));
        // 300 characters hold 18 whole addresses (18 * 16 = 288) and then
        // "user18@ex.co", still a valid address, which must not be kept.
        QVERIFY(longue.left(300).endsWith(QStringLiteral(" , user18@ex.co")));
        QTest::newRow("short list: the filter's") << "\"Ann\" <a@b.fr>\t" << "Ann <a@b.fr>";
        QTest::newRow("long list: whole addresses only") << longue << trente.mid(0, 18).join(QStringLiteral(" , "));
        // The first 300 characters end on the comma, so the cut keeps the 299 x's and drops the
        // comma.
        QTest::newRow("cut on a separator") << QString(299, QLatin1Char('x')) + QStringLiteral(", y@z.fr")
                                            << QString(299, QLatin1Char('x'));
        // With no separator within the first 300 characters, no whole address fits, and the result
        // is empty.
        QTest::newRow("one address longer than the field") << QString(310, QLatin1Char('x')) << "";
    }

    void adressesRemplies()
    {
        QFETCH(QString, liste);
        QFETCH(QString, attendu);
        QCOMPARE(AdressesRemplies(liste), attendu);
        // Whatever the input, the result never exceeds the 300-character field.
        QVERIFY(AdressesRemplies(liste).size() <= 300);
    }

    void nettoyerListe_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("attendu");
        // Blanks separate entries just as commas do. Each pair of entries is rejoined with " , ".
        QTest::newRow("blank between two addresses") << "a@b.fr c@d.fr" << "a@b.fr , c@d.fr";
        QTest::newRow("display name, empty entries, end commas")
            << ",Ann <a@b.fr>, ,,  c@d.fr," << "a@b.fr , c@d.fr";
        // A list of blanks only comes out empty.
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("spaced already") << "a@b.fr , c@d.fr" << "a@b.fr , c@d.fr";
    }

    void nettoyerListe()
    {
        QFETCH(QString, liste);
        QFETCH(QString, attendu);
        QCOMPARE(NettoyerListe(liste), attendu);
    }

    void verifierEnvoi_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("cci");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("expediteur");
        QTest::addColumn<Refus>("refus");
        const QString ok = QStringLiteral("a@b.fr"), moi = QStringLiteral("moi@ici.fr");
        // Empty Cc and Bcc lists are allowed. To must hold at least one valid address.
        QTest::newRow("all good, Cc and Bcc empty") << ok << "" << "" << "x" << moi << Refus::Aucun;
        QTest::newRow("all good, every list") << ok << "c@d.fr , e@f.fr" << "g@h.fr" << "x" << moi << Refus::Aucun;
        QTest::newRow("empty To") << "" << "" << "" << "x" << moi << Refus::Adresses;
        QTest::newRow("bad Cc") << ok << "c@d" << "" << "x" << moi << Refus::Adresses;
        QTest::newRow("bad Bcc") << ok << "" << "g@@h.fr" << "x" << moi << Refus::Adresses;
        // With every field empty, the refusal is Adresses. This shows that the lists are checked
        // before the subject and the sender.
        QTest::newRow("lists before subject") << "" << "" << "" << "" << "" << Refus::Adresses;
        QTest::newRow("empty subject") << ok << "" << "" << "" << moi << Refus::Objet;
        // A subject of one blank counts as present. Only an empty subject is refused.
        QTest::newRow("subject of one blank") << ok << "" << "" << " " << moi << Refus::Aucun;
        QTest::newRow("no sender") << ok << "" << "" << "x" << "" << Refus::Expediteur;
        QTest::newRow("sender not an address") << ok << "" << "" << "x" << "moi" << Refus::Expediteur;
        // The sender must be exactly one address. A comma-joined pair is refused.
        QTest::newRow("two senders with a comma") << ok << "" << "" << "x" << "moi@ici.fr,toi@la.fr"
                                                  << Refus::Expediteur;
        // A sender address containing a non-ASCII letter is refused.
        QTest::newRow("sender out of an envelope's reach")
            << ok << "" << "" << "x" << QString::fromUtf8("zoé@ici.fr") << Refus::Expediteur;
    }

    void verifierEnvoi()
    {
        QFETCH(QString, a);
        QFETCH(QString, cc);
        QFETCH(QString, cci);
        QFETCH(QString, objet);
        QFETCH(QString, expediteur);
        QFETCH(Refus, refus);
        QCOMPARE(VerifierEnvoi(a, cc, cci, objet, expediteur), refus);
    }

    void expediteur_data()
    {
        QTest::addColumn<QString>("userEmail");
        QTest::addColumn<QString>("attendu");
        // Expediteur returns the first blank- or tab-separated word of the account's address
        // field, trimmed.
        QTest::newRow("one address") << "ann@x.fr" << "ann@x.fr";
        QTest::newRow("address and aliases") << "ann@x.fr a@x.fr anne@y.fr" << "ann@x.fr";
        QTest::newRow("blanks and tabs around") << "  ann@x.fr\talias@x.fr " << "ann@x.fr";
        QTest::newRow("empty") << "" << "";
    }

    void expediteur()
    {
        QFETCH(QString, userEmail);
        QFETCH(QString, attendu);
        QCOMPARE(Expediteur(userEmail), attendu);
    }

    void message_data()
    {
        QTest::addColumn<QString>("cc");
        QTest::addColumn<bool>("copieMoi");
        QTest::addColumn<QStringList>("ccAttendus");
        const QString moi = QStringLiteral("moi@ici.fr");
        QTest::newRow("no copy") << "c@d.fr" << false << QStringList{"c@d.fr"};
        QTest::newRow("copy, empty Cc: the sender alone") << "" << true << QStringList{moi};
        // With copieMoi set, the sender is appended after the Cc entries. An empty Cc gives the
        // sender alone.
        QTest::newRow("copy after the Cc entries") << "c@d.fr , e@f.fr" << true << QStringList{"c@d.fr", "e@f.fr", moi};
        QTest::newRow("no copy, no Cc") << "" << false << QStringList();
    }

    void message()
    {
        QFETCH(QString, cc);
        QFETCH(bool, copieMoi);
        QFETCH(QStringList, ccAttendus);
        const platform::OutgoingMail m =
            Message(QStringLiteral("moi@ici.fr"), QStringLiteral("a@b.fr , x@y.fr"), cc, QStringLiteral("g@h.fr"),
                    copieMoi, QStringLiteral("Re: x"), QStringLiteral("l1\r\nl2\rl3\nl4"));
        QCOMPARE(m.from, QStringLiteral("moi@ici.fr"));
        // The To list is split on its " , " separators into one entry per address.
        QCOMPARE(m.to, (QStringList{"a@b.fr", "x@y.fr"}));
        QCOMPARE(m.cc, ccAttendus);
        QCOMPARE(m.bcc, QStringList{"g@h.fr"});
        QCOMPARE(m.subject, QStringLiteral("Re: x"));
        // CR LF, lone CR and LF in the body all become LF.
        QCOMPARE(m.body, QStringLiteral("l1\nl2\nl3\nl4"));
    }

    void reglerClient_data()
    {
        QTest::addColumn<bool>("authentif");
        QTest::addColumn<QString>("utilisateur");
        QTest::newRow("login") << true << "ann";
        // Without authentication the user name is cleared, so the "before" name set on the client
        // does not linger.
        QTest::newRow("no login: no user name") << false << "";
    }

    void reglerClient()
    {
        QFETCH(bool, authentif);
        QFETCH(QString, utilisateur);
        FicheCpte c;
        c.SmtpServer = QStringLiteral("smtp.ex.fr");
        c.PortSmtp = 465;
        // SSL type, mode and the secure flag are arbitrary values. The test checks only that each
        // one reaches the client unchanged.
        c.SSLTypeOut = 5;
        c.SmtpMode = 1;
        c.SecureSLout = true;
        c.Authentif = authentif;
        c.UserNameOut = QStringLiteral("ann");
        c.UserPassOut = QStringLiteral("pw");
        platform::SmtpClient client;
        client.setUsername(QStringLiteral("before"));
        ReglerClient(client, c);
        QCOMPARE(client.address(), QStringLiteral("smtp.ex.fr"));
        QCOMPARE(client.port(), 465);
        QCOMPARE(client.connectionType(), 5);
        QCOMPARE(client.connectionMode(), 1);
        QVERIFY(client.secure());
        QCOMPARE(client.username(), utilisateur);
    }

    void cadreOuverture_data()
    {
        QTest::addColumn<QList<qint16>>("memo");
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<QRect>("cadre");
        const QSize hd(1920, 1080);
        // A stored frame starting at -1 asks for the default frame: the design size 590 x 425,
        // centred horizontally and 150 down. For example, (1920 - 590) / 2 = 665.
        QTest::newRow("preferences' default: centred, 150 down")
            << QList<qint16>{-1, -1, 500, 540} << hd << QRect(665, 150, 590, 425);
        // The halving truncates: (1365 - 590) / 2 = 387.5, which gives 387.
        QTest::newRow("halving of an odd width") << QList<qint16>{-1, -1, 500, 540} << QSize(1365, 768)
                                                 << QRect(387, 150, 590, 425);
        // On a screen narrower than the window, (499 - 590) / 2 = -45.5, which truncates toward
        // zero to -45.
        QTest::newRow("screen narrower than the window: toward zero")
            << QList<qint16>{-1, -1, 500, 540} << QSize(499, 768) << QRect(-45, 150, 590, 425);
        QTest::newRow("kept") << QList<qint16>{100, 200, 700, 500} << hd << QRect(100, 200, 700, 500);
        // A stored top of 37 or less is rejected and replaced by the default frame. A top of 38 is
        // kept.
        QTest::newRow("top 37") << QList<qint16>{100, 37, 700, 500} << hd << QRect(665, 150, 590, 425);
        QTest::newRow("top 38") << QList<qint16>{100, 38, 700, 500} << hd << QRect(100, 38, 700, 500);
        // The frame may end exactly on the screen edges: 1220 + 700 = 1920 and 580 + 500 = 1080.
        QTest::newRow("ends on the right and bottom edges")
            << QList<qint16>{1220, 580, 700, 500} << hd << QRect(1220, 580, 700, 500);
        // One pixel past either edge (1921 or 1081) rejects the stored frame.
        QTest::newRow("one pixel past the right edge")
            << QList<qint16>{1221, 580, 700, 500} << hd << QRect(665, 150, 590, 425);
        QTest::newRow("one pixel past the bottom edge")
            << QList<qint16>{1220, 581, 700, 500} << hd << QRect(665, 150, 590, 425);
        // A stored size below the 450 x 360 minimum is rejected in either dimension.
        QTest::newRow("width 449") << QList<qint16>{100, 200, 449, 500} << hd << QRect(665, 150, 590, 425);
        QTest::newRow("height 359") << QList<qint16>{100, 200, 700, 359} << hd << QRect(665, 150, 590, 425);
        // A frame that lies past the right edge of the given screen size is rejected, even though
        // it may be on a second screen.
        QTest::newRow("on a second screen to the right")
            << QList<qint16>{2000, 200, 700, 500} << hd << QRect(665, 150, 590, 425);
    }

    void cadreOuverture()
    {
        QFETCH(QList<qint16>, memo);
        QFETCH(QSize, ecran);
        QFETCH(QRect, cadre);
        // The stored frame is passed by reference, along with the design size, the minimum size
        // and the screen size.
        const QRect r = CadreOuverture(memo, QSize(590, 425), QSize(450, 360), ecran);
        QCOMPARE(r, cadre);
        // What the window opens at is what is kept, rewritten at once.
        QCOMPARE(memo, (QList<qint16>{qint16(r.x()), qint16(r.y()), qint16(r.width()), qint16(r.height())}));
    }
};

QTEST_GUILESS_MAIN(TstReglesReponse)
#include "tst_reglesreponse.moc"
