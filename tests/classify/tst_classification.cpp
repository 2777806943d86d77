// The verdict of isSpam: word lists, the recipient check, the texts it
// searches, and the coloured ranges of a showing call.

#include "BancListe.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The record gets To, Cc, plain body and attachments, while de and objet go only to row cells
// through Ajouter. The size is fixed at "1 234", so the Taille line of every shown text is known.
BancListe::Message Mess(const QString &de, const QString &objet, const QString &to, const QString &cc,
                        const QString &corps, const QString &pj = QString())
{
    BancListe::Message m;
    m.de = de;
    m.objet = objet;
    m.fiche.EmailDestA = to;
    m.fiche.EmailDestCC = cc;
    m.fiche.EmailPText = corps;
    m.fiche.EmailTaille = QStringLiteral("1 234");
    m.fiche.EmailPJ = pj;
    return m;
}

// The ranges of one colour, as the texts they cover.
QStringList Colores(const AffichageMess &a, QRgb couleur)
{
    QStringList r;
    // Ranges are kept in painting order, and repeats stay in, so comparisons check both the order
    // and the count.
    for (const Surlignage &s : a.surlignages)
        if (s.couleur == couleur)
            r.append(a.texte.mid(s.debut, s.longueur));
    return r;
}

} // namespace

class TstClassification : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The labelled text is header lines joined by CRLF, a blank line, then the plain body. A Cc
    // line appears only when Cc is non-empty, with no space after its colon. An empty attachment
    // field reads "Aucune". With both word lists empty nothing is coloured.
    void texteEtiquete()
    {
        BancListe b;
        b.Ajouter(Mess("Ann <ann@a.fr>", "Bonjour", "moi@ici.fr", "", "Corps\r\nligne 2"));
        b.Ajouter(Mess("Bob", "Salut", "moi@ici.fr", "toi@la.fr", "", "a.pdf, b.png"));
        // As the tests use them, the flags are: showing call, source view, alternate text.
        const ResultatClassif r0 = b.liste.isSpam(0, true, false, false);
        QCOMPARE(r0.affichage.texte,
                 QStringLiteral("Date : lundi 3 juin 2024   10:00:00\r\nDe : Ann <ann@a.fr>\r\nÀ : moi@ici.fr\r\n"
                                "Objet : Bonjour\r\nTaille : 1 234 octets\r\nPièces jointes : Aucune\r\n\r\n"
                                "Corps\r\nligne 2"));
        const ResultatClassif r1 = b.liste.isSpam(1, true, false, false);
        QCOMPARE(r1.affichage.texte,
                 QStringLiteral("Date : lundi 3 juin 2024   10:00:00\r\nDe : Bob\r\nÀ : moi@ici.fr\r\n"
                                "Cc :toi@la.fr\r\nObjet : Salut\r\nTaille : 1 234 octets\r\n"
                                "Pièces jointes : a.pdf, b.png\r\n\r\n"));
        QVERIFY(r0.affichage.surlignages.isEmpty());
    }

    // Verdicts of the worked examples and the edge cases; silent and showing
    // calls must agree on every row.
    void verdicts_data()
    {
        // Expected states: 0 spam, 1 unknown and 2 known. These match EtatSpam, EtatInco and
        // EtatConnu in the other tests.
        QTest::addColumn<QStringList>("bloquer");
        QTest::addColumn<QStringList>("passer");
        QTest::addColumn<bool>("verif");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("pj");
        QTest::addColumn<int>("etat");

        const QStringList bl{"make money", "viagra"};
        const QStringList lp{"facture"};
        // Own addresses are separated by blanks; the check splits this text on spaces.
        const QString moi = "a@moi.fr b@moi.fr";
        QTest::newRow("both lists empty") << QStringList() << QStringList() << false << "" << "Ann" << "Hi" << "x@y.fr"
                                          << "" << "text" << "" << 1;
        // "Cheap Viagra" matches "viagra", so case is ignored; with no let-pass word found the
        // result is spam.
        QTest::newRow("block entry only") << bl << lp << false << "" << "Shop" << "Cheap Viagra" << "x@y.fr" << ""
                                          << "nothing" << "" << 0;
        // A block word ("make money") and a let-pass word ("Facture") are both found, and let-pass
        // wins. The next row shows that the order of the block list does not change this.
        QTest::newRow("block and let-pass") << bl << lp << false << "" << "Facture Service" << "Hi" << "x@y.fr" << ""
                                            << "we make money" << "" << 2;
        QTest::newRow("block and let-pass, other order")
            << QStringList{"viagra", "make money"} << lp << false << "" << "Facture Service" << "Hi" << "x@y.fr" << ""
            << "we make money" << "" << 2;
        // The check is on and neither own address is in To or Cc, so the message is spam even
        // though it has a let-pass word.
        QTest::newRow("let-pass, check fails") << bl << lp << true << moi << "Ann" << "Hi" << "c@autre.fr" << ""
                                               << "votre facture" << "" << 0;
        // An own address in Cc is enough for the check; then "facture" makes the message known.
        QTest::newRow("own address in Cc") << bl << lp << true << moi << "Ann" << "Hi" << "c@autre.fr"
                                           << "z@z.fr, b@moi.fr" << "votre facture" << "" << 2;
        QTest::newRow("check passes, no entry") << bl << lp << true << moi << "Ann" << "Hi" << "a@moi.fr" << ""
                                                << "rien" << "" << 1;
        QTest::newRow("check passes, block entry") << bl << lp << true << moi << "Ann" << "viagra" << "a@moi.fr"
                                                   << "" << "rien" << "" << 0;
        QTest::newRow("check off: addresses ignored") << bl << lp << false << moi << "Ann" << "Hi" << "c@autre.fr"
                                                      << "" << "rien" << "" << 1;
        QTest::newRow("address in other case") << bl << lp << true << "Moi@Ici.FR" << "Ann" << "Hi"
                                               << "Ann <MOI@ici.fr>" << "" << "facture" << "" << 2;
        // With an empty address text there is nothing to find, so the check fails and the message
        // is spam.
        QTest::newRow("empty address text") << bl << lp << true << "" << "Ann" << "Hi" << "a@moi.fr" << ""
                                            << "facture" << "" << 0;
        QTest::newRow("doubled blank: empty field finds nothing")
            << bl << lp << true << "a@moi.fr  b@moi.fr " << "Ann" << "Hi" << "c@autre.fr" << "" << "facture" << ""
            << 0;
        QTest::newRow("doubled blank: second address still found")
            << bl << lp << true << "a@moi.fr  b@moi.fr " << "Ann" << "Hi" << "b@moi.fr" << "" << "facture" << "" << 2;
        // Labels are part of the searched text: "objet" matches "Objet :".
        QTest::newRow("entry in a label") << QStringList{"objet"} << QStringList() << false << "" << "Ann" << "Hi"
                                          << "x@y.fr" << "" << "rien" << "" << 0;
        // "aucune" matches the "Aucune" that stands for no attachments. Once a.pdf is named that
        // word is gone, so the state is 1.
        QTest::newRow("aucune without attachment") << QStringList{"aucune"} << QStringList() << false << "" << "Ann"
                                                   << "Hi" << "x@y.fr" << "" << "rien" << "" << 0;
        QTest::newRow("aucune with an attachment") << QStringList{"aucune"} << QStringList() << false << "" << "Ann"
                                                   << "Hi" << "x@y.fr" << "" << "rien" << "a.pdf" << 1;
        // A word in both lists is found by both, and let-pass wins.
        QTest::newRow("same word in both lists") << QStringList{"promo"} << QStringList{"promo"} << false << ""
                                                 << "Ann" << "PROMO" << "x@y.fr" << "" << "" << "" << 2;
        // Entries match anywhere inside a word: "sex" inside "Sussex" gives spam.
        QTest::newRow("sex inside Sussex") << QStringList{"sex"} << QStringList() << false << "" << "Ann"
                                           << "News from Sussex" << "x@y.fr" << "" << "" << "" << 0;
        // Case folding covers accented capitals, but an unaccented entry does not match an
        // accented text (next row).
        QTest::newRow("accented capitals") << QStringList() << QStringList{"événement"} << false << "" << "Ann"
                                           << "ÉVÉNEMENT spécial" << "x@y.fr" << "" << "" << "" << 2;
        QTest::newRow("accents not folded") << QStringList() << QStringList{"evenement"} << false << "" << "Ann"
                                            << "ÉVÉNEMENT spécial" << "x@y.fr" << "" << "" << "" << 1;
    }
    void verdicts()
    {
        QFETCH(QStringList, bloquer);
        QFETCH(QStringList, passer);
        QFETCH(bool, verif);
        QFETCH(QString, email);
        QFETCH(QString, de);
        QFETCH(QString, objet);
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, corps);
        QFETCH(QString, pj);
        QFETCH(int, etat);
        BancListe b;
        // The account is added before Ajouter, so no default account is created and this one is
        // account 0.
        b.comptes.append({"Cpte", email, 0});
        b.liste.Bloquer().Remplacer(bloquer);
        b.liste.Passer().Remplacer(passer);
        b.liste.VerifDest = verif;
        b.Ajouter(Mess(de, objet, to, cc, corps, pj));
        // A silent and a showing call on the same row must give the same state and the same
        // recipient verdict.
        const ResultatClassif silencieux = b.liste.isSpam(0, false, false, false);
        const ResultatClassif montre = b.liste.isSpam(0, true, false, false);
        QCOMPARE(silencieux.etat, qint16(etat));
        QCOMPARE(montre.etat, qint16(etat));
        QCOMPARE(silencieux.destOk, montre.destOk);
    }

    void couleurs()
    {
        BancListe b;
        // The showing call copies this flag into affichage.gras.
        b.liste.MotsGrasParDefaut = true;
        b.liste.Bloquer().Remplacer({"make money", "viagra"});
        b.liste.Passer().Remplacer({"facture"});
        b.Ajouter(Mess("Shop", "Cheap Viagra", "x@y.fr", "", "nothing"));
        b.Ajouter(Mess("Facture Service", "Hi", "x@y.fr", "", "we make money, MAKE MONEY"));

        const AffichageMess a0 = b.liste.isSpam(0, true, false, false).affichage;
        QVERIFY(a0.gras);
        // Only the subject's word is painted, with the case the text has, not the entry's case.
        QCOMPARE(Colores(a0, CoulMotBloque), QStringList{"Viagra"});
        QVERIFY(Colores(a0, CoulMotPasse).isEmpty());
        // With the check off the selection ends where the last colour began.
        QCOMPARE(a0.curseur, a0.texte.indexOf("Viagra"));

        const AffichageMess a1 = b.liste.isSpam(1, true, false, false).affichage;
        // Both occurrences are found regardless of case and painted in the order they appear.
        QCOMPARE(Colores(a1, CoulMotBloque), (QStringList{"make money", "MAKE MONEY"}));
        QCOMPARE(Colores(a1, CoulMotPasse), QStringList{"Facture"});
        // Painted in the order block 0, let-pass 0, block 1 …
        QCOMPARE(a1.surlignages.constLast().couleur, CoulMotPasse);
    }

    void couleursDuControleDesDestinataires()
    {
        BancListe b;
        // Two own addresses with the check on; "facture" is the only let-pass word.
        b.comptes.append({"Cpte", "a@moi.fr b@moi.fr", 0});
        b.liste.VerifDest = true;
        b.liste.Passer().Remplacer({"facture"});
        b.Ajouter(Mess("Ann", "Hi", "Carl <c@autre.fr>", "", "votre facture"));
        b.Ajouter(Mess("Ann", "Hi", "c@autre.fr", "z@z.fr, B@moi.fr", "votre facture"));

        // To lacks every own address, so the message is spam despite "facture". The whole To value
        // is painted in the block colour, and the cursor stays at 0.
        const ResultatClassif r0 = b.liste.isSpam(0, true, false, false);
        QCOMPARE(r0.etat, qint16(EtatSpam));
        QCOMPARE(Colores(r0.affichage, CoulMotPasse), QStringList{"facture"});
        QCOMPARE(Colores(r0.affichage, CoulMotBloque), QStringList{"Carl <c@autre.fr>"});
        QCOMPARE(r0.affichage.curseur, 0);

        const ResultatClassif r1 = b.liste.isSpam(1, true, false, false);
        QCOMPARE(r1.etat, qint16(EtatConnu));
        const Surlignage adr = r1.affichage.surlignages.constLast();
        QCOMPARE(adr.couleur, CoulMotPasse);
        QCOMPARE(r1.affichage.texte.mid(adr.debut, adr.longueur), QStringLiteral("B@moi.fr"));
        QVERIFY(r1.affichage.texte.lastIndexOf("Cc :", adr.debut) >= 0);
        QVERIFY(Colores(r1.affichage, CoulMotBloque).isEmpty());
    }

    // The source views: Latin-1 bytes, the To and Cc header lines, the raw
    // source with `alternate`.
    void vuesSource_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("bloquer");
        QTest::addColumn<bool>("verif");
        QTest::addColumn<int>("etat");
        QTest::addColumn<QString>("vert");  // the own address coloured green
        QTest::addColumn<QString>("rouge"); // the To value coloured red

        // tete has no To line, so each row adds its own To or Cc header, or neither.
        const QByteArray tete = "From: Ann <ann@a.fr>\r\nSubject: Hello\r\n";
        // "Taille" and "Objet" exist only in the labelled view, so in the source bytes they match
        // nothing.
        QTest::newRow("labels match only where the source holds them")
            << (tete + "To: moi@ici.fr\r\n\r\nbody") << QStringList{"taille", "objet"} << false << 1 << "" << "";
        // The byte is read as Latin-1, so the block entry "CAFÉ" matches the body without regard
        // to case.
        QTest::newRow("latin-1 byte") << (tete + "To: moi@ici.fr\r\n\r\ncaf\xe9") << QStringList{"CAFÉ"} << false
                                      << 0 << "" << "";
        QTest::newRow("own address in To") << (tete + "To: Moi <moi@ici.fr>\r\n\r\nbody") << QStringList() << true
                                           << 1 << "moi@ici.fr" << "";
        QTest::newRow("own address in Cc") << (tete + "To: x@y.fr\r\nCc: moi@ici.fr\r\n\r\nbody") << QStringList()
                                           << true << 1 << "moi@ici.fr" << "";
        // Only To and Cc header lines are checked, so an address in Reply-To still gives spam.
        QTest::newRow("no To line; Reply-To does not count")
            << (tete + "Reply-To: moi@ici.fr\r\n\r\nbody") << QStringList() << true << 0 << "" << "";
        QTest::newRow("To line without own address") << (tete + "To: x@y.fr\r\n\r\nmoi@ici.fr") << QStringList()
                                                     << true << 0 << "" << "x@y.fr";
        // The indented line continues To, so the address on it counts; the Date line ends that
        // header.
        QTest::newRow("own address on a folded To line")
            << (tete + "To: x@y.fr,\r\n  Moi <moi@ici.fr>\r\nDate: x\r\n\r\nbody") << QStringList() << true << 1
            << "moi@ici.fr" << "";
    }
    void vuesSource()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, bloquer);
        QFETCH(bool, verif);
        QFETCH(int, etat);
        QFETCH(QString, vert);
        QFETCH(QString, rouge);
        BancListe b;
        b.comptes.append({"Cpte", "moi@ici.fr", 0});
        b.liste.VerifDest = verif;
        b.liste.Bloquer().Remplacer(bloquer);
        // The record's To already holds the own address, yet "no To line" expects spam, so the
        // source view takes addresses from the source bytes, not from the record.
        BancListe::Message m = Mess("Ann", "Hello", "moi@ici.fr", "", "body");
        m.source = source;
        // The raw bytes' To has no own address, so the alternate source view with the check on
        // gives spam.
        m.brute = "To: nobody@nowhere.fr\r\n\r\n";
        b.Ajouter(m);
        const ResultatClassif r = b.liste.isSpam(0, true, true, false);
        QCOMPARE(r.etat, qint16(etat));
        QCOMPARE(b.liste.isSpam(0, false, true, false).etat, qint16(etat));
        // The source view shows the bytes as Latin-1 text with nothing added.
        QCOMPARE(r.affichage.texte, QString::fromLatin1(source));
        if (verif) {
            QCOMPARE(Colores(r.affichage, CoulMotPasse), vert.isEmpty() ? QStringList() : QStringList{vert});
            QCOMPARE(Colores(r.affichage, CoulMotBloque), rouge.isEmpty() ? QStringList() : QStringList{rouge});
            // The raw source is the other text of the source view.
            if (verif)
                QCOMPARE(b.liste.isSpam(0, true, true, true).etat, qint16(EtatSpam));
        }
    }

    void corpsHtml()
    {
        BancListe b;
        b.liste.Bloquer().Remplacer({"viagra"});
        // The same m is reused, so the second message has both the HTML text and a plain body.
        BancListe::Message m = Mess("Ann", "Hi", "x@y.fr", "", "");
        m.fiche.EmailTHtml = "buy viagra";
        b.Ajouter(m); // no plain body: the HTML text is searched
        m.fiche.EmailPText = "plain text";
        b.Ajouter(m); // with a plain body: only `alternate` takes the HTML text
        QCOMPARE(b.liste.isSpam(0, false, false, false).etat, qint16(EtatSpam));
        QCOMPARE(b.liste.isSpam(1, false, false, false).etat, qint16(EtatInco));
        QCOMPARE(b.liste.isSpam(1, false, false, true).etat, qint16(EtatSpam));
    }

    void entreesIllisibles()
    {
        BancListe b;
        b.Ajouter(Mess("Ann", "Hi", "x@y.fr", "", ""));
        // Only one record exists, so record 7 cannot be read; row 5 does not exist either. Both
        // give state -1.
        b.liste.Lignes().SetCell(0, ColNo, "7"); // names no record
        QCOMPARE(b.liste.isSpam(0, false, false, false).etat, qint16(-1));
        QCOMPARE(b.liste.isSpam(5, false, false, false).etat, qint16(-1));
        b.liste.Lignes().SetCell(0, ColNo, "1");
        b.liste.VerifDest = true;
        // With the check on, a missing account gives -1 and a non-empty error text.
        b.liste.Lignes().SetCell(0, ColCpteIdx, "3"); // no such account
        const ResultatClassif r = b.liste.isSpam(0, true, false, false);
        QCOMPARE(r.etat, qint16(-1));
        QVERIFY(!r.erreur.isEmpty());
    }

    // On random messages and lists: a silent call and a showing call give the
    // same state, and it is what the plain search of the shown text gives.
    void silencieuxCommeMontre()
    {
        // The fixed seed makes every run draw the same 200 cases.
        QRandomGenerator rng(77);
        // The pool mixes empty and blank entries, a two-word phrase, an accented pair that differs
        // only in case, a Greek letter, the own address and a label word.
        const QStringList mots{"promo", "gratuit", "Facture", "réunion", "RÉUNION", "x", "moi@ici.fr", "objet", "",
                               "  ", "argent facile", "ci-joint", "σ"};
        auto pris = [&](int n) {
            QStringList r;
            for (int i = 0; i < n; ++i)
                r.append(mots.at(rng.bounded(int(mots.size()))));
            return r;
        };
        // A phrase is 0 to 5 drawn words, joined either by a space or by CRLF.
        auto phrase = [&]() { return pris(rng.bounded(6)).join(rng.bounded(2) ? " " : "\r\n"); };
        for (int tour = 0; tour < 200; ++tour) {
            BancListe b;
            // Two runs in three get two own addresses; the others get an empty address text.
            b.comptes.append({"Cpte", rng.bounded(3) ? "moi@ici.fr autre@ici.fr" : "", 0});
            b.liste.VerifDest = rng.bounded(2);
            const QStringList bl = pris(rng.bounded(5)), lp = pris(rng.bounded(3));
            b.liste.Bloquer().Remplacer(bl);
            b.liste.Passer().Remplacer(lp);
            b.Ajouter(Mess(phrase(), phrase(), phrase(), rng.bounded(2) ? phrase() : QString(), phrase(),
                           rng.bounded(2) ? phrase() : QString()));
            const ResultatClassif montre = b.liste.isSpam(0, true, false, false);
            const ResultatClassif silencieux = b.liste.isSpam(0, false, false, false);
            QCOMPARE(silencieux.etat, montre.etat);
            // The expected state is the plain search of the shown text with the list entries. The
            // recipient check is then redone here: split the addresses on blanks, skip empty
            // fields and look for each one, without case, in To or Cc; if none is found the result
            // is spam.
            qint16 attendu =
                classif::EtatDirect(montre.affichage.texte, b.liste.Bloquer().Entrees(), b.liste.Passer().Entrees());
            if (b.liste.VerifDest) {
                bool trouve = false;
                for (const QString &a : b.comptes.at(0).email.split(' ', Qt::SkipEmptyParts))
                    trouve = trouve || b.messages.at(0).fiche.EmailDestA.contains(a, Qt::CaseInsensitive)
                        || b.messages.at(0).fiche.EmailDestCC.contains(a, Qt::CaseInsensitive);
                if (!trouve)
                    attendu = EtatSpam;
            }
            QCOMPARE(montre.etat, attendu);
        }
    }
};

// Runs without a GUI; BancListe stands in for the view.
QTEST_GUILESS_MAIN(TstClassification)
#include "tst_classification.moc"
