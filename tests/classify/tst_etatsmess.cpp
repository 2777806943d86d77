// The state commands, the reclassification, the display of a clicked row,
// the selection test, the counts and the list reset.

#include "BancListe.h"

#include <QTest>

// Each test drives a ListeMessages held by BancListe: b.Ajouter adds a row with a shown and a
// computed state, b.Etat and b.Calc read them back, and fields such as internes, vidages,
// affiches, purger and points collect what the list reported or did.
class TstEtatsMess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // init runs before every test, so DrapMenu starts free whatever the previous test left.
    void init()
    {
        Fncts::DrapMenu = true;
    }

    // Every command on every pair of (shown, computed) states, through the
    // pure rule and through RevertMessages on a one-row list.
    void tableDesCommandes_data()
    {
        QTest::addColumn<QString>("affiche");
        QTest::addColumn<QString>("calcule");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("attendu");
        const char *etats[] = {"spam", "inco", "connu"};
        const char *commandes[] = {"spam", "inco", "connu", "insp", "vrif"};
        // Rows: shown × computed; columns: the five commands.
        const char *table[9][5] = {
            {"spam", "inco", "inco", "spam", "spam"},       // spam, spam
            {"spam", "inco", "inco", "spam", "inco"},       // spam, inco
            {"spam", "connu", "connu", "connu", "connu"},   // spam, connu
            {"spam", "spam", "inco", "spam", "spam"},       // inco, spam
            {"spam", "spam", "inco", "spam", "inco"},       // inco, inco
            {"spam", "spam", "connu", "connu", "connu"},    // inco, connu
            {"spam", "spam", "inco", "spam", "spam"},       // connu, spam
            {"spam", "spam", "inco", "spam", "inco"},       // connu, inco
            {"spam", "spam", "connu", "connu", "connu"},    // connu, connu
        };
        for (int a = 0; a < 3; ++a)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 5; ++k)
                    QTest::addRow("%s/%s %s", etats[a], etats[c], commandes[k])
                        << etats[a] << etats[c] << commandes[k] << table[a * 3 + c][k];
        // Keys read back in capitals still count.
        QTest::newRow("SPAM/CONNU inco") << "SPAM" << "CONNU" << "inco" << "connu";
    }
    void tableDesCommandes()
    {
        QFETCH(QString, affiche);
        QFETCH(QString, calcule);
        QFETCH(QString, commande);
        QFETCH(QString, attendu);
        // EtatApresCommande is checked alone first, then the same case goes through RevertMessages
        // on a list.
        QCOMPARE(ListeMessages::EtatApresCommande(commande, CodeEtat(affiche), CodeEtat(calcule)), CodeEtat(attendu));

        BancListe b;
        b.Ajouter(affiche, calcule);
        // With exactly one row selected, the dot PtitRond follows that row's new state.
        b.liste.Lignes().SetSelected(0, true);
        b.liste.RevertMessages(0, commande);
        QCOMPARE(b.Etat(0), attendu);
        QCOMPARE(b.liste.Lignes().RowPicture(0), CodeEtat(attendu));
        QCOMPARE(b.Calc(0), calcule); // never written by a command
        QCOMPARE(b.liste.PtitRond, CodeEtat(attendu));
        QVERIFY(b.internes.isEmpty());
        QCOMPARE(b.liste.NbSpam, attendu == "spam" ? 1 : 0);
        // The last value passed to purger is true exactly when the row ends up spam.
        QCOMPARE(b.purger.constLast(), attendu == "spam");
    }

    void commandesErronees()
    {
        BancListe b;
        b.Ajouter("spam", "spam");
        // An empty computed key is not one of the three states.
        b.Ajouter("spam", "");      // computed key is no state
        b.Ajouter("spam", "spam");
        b.liste.RevertMessages(LignesToutes, "vrif");
        // Row 1 is left alone and the walk stops after it.
        QCOMPARE(b.Etat(1), QStringLiteral("spam"));
        // The walk over every row produces exactly one report, which ends with the bad cell's
        // empty text.
        QCOMPARE(b.internes.size(), 1);
        QVERIFY(b.internes.at(0).endsWith("RevertMessages Cell(nNbre, 11) = "));

        b.internes.clear();
        // An unknown command produces one report naming it.
        b.liste.RevertMessages(LignesToutes, "bof");
        QCOMPARE(b.internes.size(), 1);
        QVERIFY(b.internes.at(0).endsWith("RevertMessages Ftm = bof"));
        // Steps after the walk still ran.
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        // All three rows are still spam and are counted after the walk.
        QCOMPARE(b.liste.NbSpam, 3);
    }

    void listeVide()
    {
        BancListe b;
        // Even with no rows, the command clears the view once, resets the dot to inco, leaves
        // every count at zero, passes false to purger and shows zero in the labels.
        b.liste.RevertMessages(LignesToutes, "spam");
        QCOMPARE(b.vidages, 1);
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        QCOMPARE(b.liste.NbSpam + b.liste.NbInconnu + b.liste.NbConnu, 0);
        QCOMPARE(b.purger, QList<bool>{false});
        QCOMPARE(b.nbSpam, QStringLiteral("0 spam(s)"));
        QCOMPARE(b.aideSpam, QStringLiteral("? : 0\r\n• : 0"));
    }

    void selectionEtPoint()
    {
        BancListe b;
        for (int i = 0; i < 4; ++i)
            b.Ajouter("inco", "inco");
        LignesMess &l = b.liste.Lignes();
        l.SetSelected(1, true);
        l.SetSelected(3, true);
        // LignesChoisies applies the command only to the selected rows 1 and 3.
        b.liste.RevertMessages(LignesChoisies, "spam");
        QCOMPARE(b.Etat(1), QStringLiteral("spam"));
        QCOMPARE(b.Etat(3), QStringLiteral("spam"));
        QCOMPARE(b.Etat(0), QStringLiteral("inco"));
        QCOMPARE(b.vidages, 1); // two selected rows: no single message shown
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        QCOMPARE(b.liste.NbSpam, 2);

        // One selected row and every row: the dot shows that row's new state.
        l.SetSelected(3, false);
        // With inco on every row, row 0 (inco shown, inco computed) becomes spam and row 1 (spam
        // shown, inco computed) becomes inco, as the table gives.
        b.liste.RevertMessages(LignesToutes, "inco");
        QCOMPARE(b.Etat(0), QStringLiteral("spam"));
        QCOMPARE(b.Etat(1), QStringLiteral("inco"));
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        QCOMPARE(b.vidages, 1);

        // Double click with two rows selected: the first toggles, the other
        // is reported once.
        l.SetSelected(2, true);
        // FirstSelected is row 1, which goes from inco to spam; row 2 was already spam from the
        // previous command.
        b.liste.RevertMessages(l.FirstSelected(), "inco");
        QCOMPARE(b.Etat(1), QStringLiteral("spam"));
        QCOMPARE(b.Etat(2), QStringLiteral("spam"));
        QCOMPARE(b.internes.size(), 1);
        QVERIFY(b.internes.at(0).contains("nNbre = 2\nLignesAfaire = 1\nLigneSelect = 1"));
    }

    void reclassification()
    {
        BancListe b;
        // The let-pass list holds facture, so the first message's subject makes its computed state
        // connu.
        b.liste.Passer().Remplacer({"facture"});
        BancListe::Message m;
        m.objet = "votre facture";
        m.etat = "spam"; // made red by hand
        m.calc = "inco";
        b.Ajouter(m);
        m.objet = "bonjour";
        m.etat = m.calc = "inco";
        b.Ajouter(m);
        b.Ajouter(m);

        Fncts::DrapMenu = true;
        // VerifierMessages recomputes every row's computed state but leaves the shown state of
        // rows that are not selected.
        b.liste.VerifierMessages();
        QCOMPARE(b.Calc(0), QStringLiteral("connu"));
        QCOMPARE(b.Etat(0), QStringLiteral("spam")); // not the selected row: stays red
        QCOMPARE(b.vidages, 1);
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        // DrapMenu reads false while the reclassification runs and is back to true afterwards.
        QCOMPARE(b.drapMenuVu, (QList<bool>{false, true}));
        QVERIFY(Fncts::DrapMenu);
        // vrif on spam shown with connu computed gives connu.
        b.liste.RevertMessages(0, "vrif");
        QCOMPARE(b.Etat(0), QStringLiteral("connu"));

        // Three selected rows: only the highest stays selected, is shown and
        // takes the new verdict.
        b.liste.Passer().Remplacer({"bonjour"});
        LignesMess &l = b.liste.Lignes();
        for (int r = 0; r < 3; ++r)
            l.SetSelected(r, true);
        b.liste.VerifierMessages();
        // Of rows 0 to 2, only row 2 is still selected.
        QCOMPARE(l.SelCount(), 1);
        QVERIFY(l.Selected(2));
        QCOMPARE(b.Etat(2), QStringLiteral("connu"));
        QCOMPARE(b.Etat(1), QStringLiteral("inco"));
        // Row 1 gets the new computed state but keeps its shown inco, so NbConnu counts rows 0 and
        // 2.
        QCOMPARE(b.Calc(1), QStringLiteral("connu"));
        QCOMPARE(b.liste.PtitRond, qint16(EtatConnu));
        QCOMPARE(b.affiches.size(), 1);
        QVERIFY(b.affiches.at(0).texte.contains("Objet : bonjour"));
        QCOMPARE(b.liste.NbConnu, 2);
    }

    // A reclassification called while the interface was busy (from a modal
    // window) leaves it busy.
    void reclassificationGardeDrapMenu_data()
    {
        QTest::addColumn<bool>("avant");
        QTest::newRow("free") << true;
        QTest::newRow("busy") << false;
    }
    void reclassificationGardeDrapMenu()
    {
        QFETCH(bool, avant);
        BancListe b;
        b.Ajouter("inco", "inco");
        Fncts::DrapMenu = avant;
        b.liste.VerifierMessages();
        QCOMPARE(Fncts::DrapMenu, avant);
        // Whether DrapMenu was free or busy before, the reclassification sees it busy and then
        // puts back the value it found.
        QCOMPARE(b.drapMenuVu, (QList<bool>{false, avant}));
    }

    void optionDestinataires()
    {
        BancListe b;
        b.Ajouter("inco", "inco"); // To empty: the check fails
        // While the second argument is false, toggling the option recomputes nothing.
        b.liste.CheckBoxVerifDest_Action(true, false);
        QCOMPARE(b.Calc(0), QStringLiteral("inco")); // during start-up: nothing
        b.liste.CheckBoxVerifDest_Action(true, true);
        QCOMPARE(b.Calc(0), QStringLiteral("spam"));
        // Unchecking the option recomputes, and the row is inco again.
        b.liste.CheckBoxVerifDest_Action(false, true);
        QCOMPARE(b.Calc(0), QStringLiteral("inco"));
    }

    void clicMessage()
    {
        BancListe b;
        b.Ajouter("connu", "inco");
        b.Ajouter("inco", "inco");
        b.liste.Lignes().SetSelected(0, true);
        // A click shows the message once and sets the dot to the shown state, connu, while the
        // computed inco is ignored.
        b.liste.ClicMessage(0, false, false);
        QCOMPARE(b.affiches.size(), 1);
        QCOMPARE(b.liste.PtitRond, qint16(EtatConnu)); // the shown state, not the verdict
        QCOMPARE(b.Etat(0), QStringLiteral("connu"));
        QVERIFY(b.liste.Lignes().Selected(0));

        // Row -1 clears the selection and the view and resets the dot; points reaches 2 after the
        // two clicks.
        b.liste.ClicMessage(-1, false, false);
        QCOMPARE(b.liste.Lignes().SelCount(), 0);
        QCOMPARE(b.vidages, 1);
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        QCOMPARE(b.points, 2);
    }

    void siLignesSel()
    {
        BancListe b;
        for (int i = 0; i < 3; ++i)
            b.Ajouter("inco", "inco");
        // Rows -1 and 3 lie outside the three rows and give false; row 2 with false gives true.
        QVERIFY(!b.liste.SiLignesSel(-1, false));
        QVERIFY(!b.liste.SiLignesSel(3, false));
        QVERIFY(b.liste.SiLignesSel(2, false));
        QVERIFY(!b.liste.SiLignesSel(0, true));
        b.liste.Lignes().SetSelected(1, true);
        // With true, the cases here give true only when exactly one row is selected: none gives
        // false at row 0, one gives true even at row -1 and two give false.
        QVERIFY(b.liste.SiLignesSel(-1, true));
        b.liste.Lignes().SetSelected(2, true);
        QVERIFY(!b.liste.SiLignesSel(1, true));
    }

    void compter()
    {
        platform::UiRecorder ui;
        // Accounts of 3 and 0 waiting messages (the third not counted), 3 rows,
        // total still 0 as after a retrieval.
        BancListe b;
        // An account whose nb is -1 is left out of the total.
        b.comptes = {{"A", "", 0}, {"B", "", 0}, {"C", "", -1}};
        b.Ajouter("spam", "spam");
        b.Ajouter("inco", "inco");
        b.Ajouter("connu", "connu");
        b.comptes[0].nb = 3;
        b.comptes[1].nb = 0;
        b.comptes[2].nb = -1;
        b.liste.NbTousMess = 0;
        b.liste.CompterMessages(true);
        // The total is 3 + 0 from the first two accounts, which matches the 3 rows, so nothing is
        // reported.
        QCOMPARE(b.liste.NbTousMess, 3);
        QCOMPARE(b.liste.NbSpam + b.liste.NbInconnu + b.liste.NbConnu, 3);
        QCOMPARE(b.nbSpam, QStringLiteral("1 spam(s)"));
        QCOMPARE(b.aideSpam, QStringLiteral("? : 1\r\n• : 1"));
        QVERIFY(b.internes.isEmpty());

        // Total differs from the accounts' total: reported, counting goes on.
        b.comptes[0].nb = 2;
        b.comptes[1].nb = 1;
        b.comptes[2].nb = 1;
        // A row with an empty key gets its own report and is left out of the per-state counts,
        // which sum to 2.
        b.liste.Lignes().SetCell(2, ColEtat, QString()); // and one row with no key
        b.liste.CompterMessages(true);
        QCOMPARE(b.internes.size(), 2);
        QVERIFY(b.internes.at(0).endsWith("CompterMessages\nNbTousMess = 3\nTampNbre = 4"));
        QVERIFY(b.internes.at(1).endsWith("Which case ? =  ≠ spam or connu or inco ?"));
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(b.liste.NbSpam + b.liste.NbInconnu + b.liste.NbConnu, 2);
    }

    void compterListeFausse()
    {
        platform::UiRecorder ui;
        BancListe b;
        // The account claims 2 messages while the list has none, which triggers a report and a
        // full reset.
        b.comptes = {{"A", "", 2}};
        b.liste.NbTousMess = 0;
        b.liste.CompterMessages(true);
        QVERIFY(ui.beeps >= 1);
        QCOMPARE(b.internes.size(), 1);
        QVERIFY(b.internes.at(0).endsWith("NbTotalMess = 2\nListBoxMessages.ListCount = 0"));
        // Reset: counters 0, accounts not counted, nothing shown.
        QCOMPARE(b.liste.NbTousMess, 0);
        QCOMPARE(b.comptes.at(0).nb, -1);
        QVERIFY(b.nbSpam.isEmpty());
    }

    void resetListe_data()
    {
        QTest::addColumn<bool>("razMem");
        QTest::addColumn<bool>("fenetre");
        QTest::newRow("keep memory, count window shown") << false << true;
        QTest::newRow("clear memory, count window hidden") << true << false;
    }
    void resetListe()
    {
        QFETCH(bool, razMem);
        QFETCH(bool, fenetre);
        BancListe b;
        b.comptes = {{"A", "", 0}, {"B", "", 0}};
        b.Ajouter("spam", "spam");
        // The sort is moved away from ascending ColNo, so the reset can be seen to restore it.
        b.liste.Lignes().SetSortedColumn(ColDate);
        b.liste.Lignes().SetColumnSortDirection(ColNo, -1);
        b.liste.NbTsMessMem = 9;
        b.liste.NoMessage = 1;
        b.liste.NbSpam = 1;
        b.liste.PtitRond = EtatSpam;
        b.cpteMessAffiche = fenetre;
        // razMem decides whether NbTsMessMem is cleared; everything else is reset either way.
        b.liste.ResetListe(razMem);
        QCOMPARE(b.liste.NbTsMessMem, razMem ? 0 : 9);
        QCOMPARE(b.liste.NbTousMess + b.liste.NbSpam + b.liste.NoMessage, 0);
        QCOMPARE(b.liste.Lignes().ListCount(), 0);
        QCOMPARE(b.comptes.at(0).nb, -1);
        QCOMPARE(b.comptes.at(1).nb, -1);
        // cpteMess gets one entry per account only while the count window is shown.
        QCOMPARE(b.cpteMess.size(), fenetre ? 2 : 0);
        QCOMPARE(b.liste.Lignes().SortedColumn(), int(ColNo));
        QCOMPARE(b.liste.Lignes().HeadingIndex(), int(ColNo));
        QCOMPARE(b.liste.Lignes().ColumnSortDirection(ColNo), 1);
        QCOMPARE(b.liste.PtitRond, qint16(EtatInco));
        QCOMPARE(b.vidages, 1);
        QCOMPARE(b.points, 1);
    }

    void etatNouveau()
    {
        BancListe b;
        const int r = b.liste.Lignes().AddRow();
        // An unknown state code is refused, and nothing is written to the row.
        QVERIFY(!b.liste.PoserEtatNouveau(r, 3));
        QVERIFY(b.Etat(r).isEmpty());
        // A valid state sets both the shown and the computed key and is counted at once.
        QVERIFY(b.liste.PoserEtatNouveau(r, EtatConnu));
        QCOMPARE(b.Etat(r), QStringLiteral("connu"));
        QCOMPARE(b.Calc(r), QStringLiteral("connu"));
        QCOMPARE(b.liste.NbConnu, 1);
    }
};

QTEST_GUILESS_MAIN(TstEtatsMess)
#include "tst_etatsmess.moc"
