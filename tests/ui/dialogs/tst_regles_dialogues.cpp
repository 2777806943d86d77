// The account dialogs' rules without any window: what each field holds after
// a change and whether it beeped, the signature handed back with its own line
// ends, the accounts put into the order of the rows, and the three tries of
// the start-up password prompt with its place on the screen.
#include "ui/dialogs/ComptesEssai.h"
#include "ui/dialogs/EssaisMotDePasse.h"
#include "ui/dialogs/ReglesChamps.h"
#include "ui/dialogs/ReordComptes.h"
#include "util/Localisation.h"

#include <QTest>

using namespace ReglesDialogues;

// Declared so that the rule can be a typed column in champs_data.
Q_DECLARE_METATYPE(ReglesDialogues::RegleChamp)

class TstReglesDialogues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the typed or pasted text, what the field must display after the correction,
    // and whether the correction beeps.
    void champs_data()
    {
        QTest::addColumn<RegleChamp>("regle");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("affiche");
        QTest::addColumn<bool>("bip");

        // 60 characters is the short-text limit: exactly 60 passes silently, and a 61st character
        // is cut with a beep.
        const QString x60(60, QLatin1Char('s'));
        QTest::newRow("server kept") << RegleChamp::TexteCourt << "smtp.exemple.test" << "smtp.exemple.test" << false;
        QTest::newRow("server: blanks stay") << RegleChamp::TexteCourt << " a b " << " a b " << false;
        // CR and LF are removed wherever they appear, and the pieces are joined with nothing
        // between them.
        QTest::newRow("server: pasted lines") << RegleChamp::TexteCourt << "smtp.\r\nexemple\r.te\nst"
                                              << "smtp.exemple.test" << true;
        QTest::newRow("password: tab and NUL") << RegleChamp::TexteCourt << QStringLiteral("pa\tss") + QChar(0) + "e"
                                               << "passe" << true;
        QTest::newRow("60 characters") << RegleChamp::TexteCourt << x60 << x60 << false;
        QTest::newRow("61st cut") << RegleChamp::TexteCourt << x60 + "t" << x60 << true;

        QTest::newRow("port 587") << RegleChamp::Port << "587" << "587" << false;
        // An emptied port field shows 0 with a beep, while a typed 0 stays without one.
        QTest::newRow("port emptied") << RegleChamp::Port << "" << "0" << true;
        QTest::newRow("port 0 stays") << RegleChamp::Port << "0" << "0" << false;
        QTest::newRow("port 1") << RegleChamp::Port << "1" << "1" << false;
        QTest::newRow("port 65535") << RegleChamp::Port << "65535" << "65535" << false;
        QTest::newRow("port letters") << RegleChamp::Port << "smtp" << "0" << true;
        // Values outside 0 to 65535, whether negative, too large or beyond 32 bits, show 25. A
        // text with no digits, such as "smtp", shows 0 instead.
        QTest::newRow("port negative") << RegleChamp::Port << "-5" << "25" << true;
        QTest::newRow("port 40000 is a port") << RegleChamp::Port << "40000" << "40000" << false;
        QTest::newRow("port 70000") << RegleChamp::Port << "70000" << "25" << true;
        QTest::newRow("port 65536") << RegleChamp::Port << "65536" << "25" << true;
        QTest::newRow("port beyond 32 bits") << RegleChamp::Port << "99999999999999" << "25" << true;
        QTest::newRow("port 25.9") << RegleChamp::Port << "25.9" << "25" << true;
        // The leading zeros make the text differ from the number it reads as, so the field is
        // rewritten to 25 with a beep.
        QTest::newRow("port 0025") << RegleChamp::Port << "0025" << "25" << true;
        QTest::newRow("port 25abc") << RegleChamp::Port << "25abc" << "25" << true;
        // A letter typed in the middle leaves only the digits before it.
        QTest::newRow("port letter typed") << RegleChamp::Port << "58x7" << "58" << true;

        // Only 1, 3, 4 and 5 are accepted SSL types. Anything else, the empty text included, shows
        // 1 with a beep.
        for (const char *bad : {"0", "2", "9", "", "-3"})
            QTest::addRow("ssl type '%s'", bad) << RegleChamp::SSLType << bad << "1" << true;
        for (const char *ok : {"1", "3", "4", "5"})
            QTest::addRow("ssl type %s", ok) << RegleChamp::SSLType << ok << ok << false;

        // The SMTP mode takes only 0 or 1. Another number shows 1.
        QTest::newRow("mode 0") << RegleChamp::SMTPMode << "0" << "0" << false;
        QTest::newRow("mode 1") << RegleChamp::SMTPMode << "1" << "1" << false;
        QTest::newRow("mode 7") << RegleChamp::SMTPMode << "7" << "1" << true;
        // An emptied field reads 0, which is a mode.
        QTest::newRow("mode emptied") << RegleChamp::SMTPMode << "" << "0" << true;

        // Here 149 + 1 + 150 = 300 characters, with the line end counted, so one more character is
        // cut with a beep.
        const QString s300 = QString(149, QLatin1Char('a')) + "\n" + QString(150, QLatin1Char('b'));
        QTest::newRow("signature lines stay") << RegleChamp::Signature << "--\nAnne\nSordane" << "--\nAnne\nSordane"
                                              << false;
        // Tabs are dropped from the signature, unlike its line ends.
        QTest::newRow("signature tab") << RegleChamp::Signature << "--\tAnne" << "--Anne" << true;
        QTest::newRow("signature 300 with a line end") << RegleChamp::Signature << s300 << s300 << false;
        QTest::newRow("signature 301st cut") << RegleChamp::Signature << s300 + "c" << s300 << true;

        // 40 characters is the account name limit. Blanks are kept as typed, and an empty name is
        // accepted without a beep.
        const QString n40(40, QLatin1Char('n'));
        QTest::newRow("name kept") << RegleChamp::NomCpte << "Bureau" << "Bureau" << false;
        QTest::newRow("name of blanks") << RegleChamp::NomCpte << "   " << "   " << false;
        QTest::newRow("name: tab typed") << RegleChamp::NomCpte << "Bu\treau" << "Bureau" << true;
        QTest::newRow("name: line end pasted") << RegleChamp::NomCpte << "Bu\r\nreau\n" << "Bureau" << true;
        QTest::newRow("name: 50 pasted") << RegleChamp::NomCpte << n40 + "0123456789" << n40 << true;
        QTest::newRow("name emptied") << RegleChamp::NomCpte << "" << "" << false;
    }
    // The final check requires every expected display to be a fixed point of its rule. Because of
    // that, the "0" written for an emptied port must itself pass silently.
    void champs()
    {
        QFETCH(RegleChamp, regle);
        QFETCH(QString, texte);
        QFETCH(QString, affiche);
        QFETCH(bool, bip);
        const Correction c = Corriger(regle, texte);
        QCOMPARE(c.Texte, affiche);
        QCOMPARE(c.Bip, bip);
        // The rule runs again on what it wrote and finds nothing to change.
        QVERIFY(!Corriger(regle, c.Texte).Bip);
    }

    // ValeurChamp reads the field text as a 64-bit number.
    void valeursRendues()
    {
        QCOMPARE(ValeurChamp(QStringLiteral("40000")), qint64(40000));
        QCOMPARE(ValeurChamp(QStringLiteral("0")), qint64(0));
        QCOMPARE(ValeurChamp(QStringLiteral("5")), qint64(5));
    }

    // The area column holds the edited signature with LF line ends, and origine holds the stored
    // one. The result takes the first line end found in origine, and CR LF when origine has none.
    void signatureRendue_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("origine");
        QTest::addColumn<QString>("rendue");
        QTest::newRow("CR LF kept") << "--\nAnne" << "--\r\nAnne" << "--\r\nAnne";
        // origine uses CR alone, so both line ends of "--\nAnne\nB" become CR.
        QTest::newRow("CR kept") << "--\nAnne\nB" << "--\rAnne" << "--\rAnne\rB";
        QTest::newRow("LF kept") << "--\nAnne" << "--\nAnne" << "--\nAnne";
        QTest::newRow("no line before: CR LF") << "a\nb" << "a" << "a\r\nb";
        // A signature with no line end comes back as it is.
        QTest::newRow("one line") << "Anne" << "" << "Anne";
    }
    void signatureRendue()
    {
        QFETCH(QString, area);
        QFETCH(QString, origine);
        QFETCH(QString, rendue);
        QCOMPARE(SignatureRendue(area, origine), rendue);
    }

    // Each permutation entry gives, for every new position, the old index of the account now
    // there. An empty permutation means the order did not change. erreurs counts the reported
    // inconsistencies.
    void reordonner_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QList<int>>("permutation");
        QTest::addColumn<int>("erreurs");

        const QStringList abcd{"A", "B", "C", "D"};
        QTest::newRow("unchanged") << abcd << abcd << abcd << QList<int>() << 0;
        QTest::newRow("D to the top") << abcd << QStringList{"D", "A", "B", "C"} << QStringList{"D", "A", "B", "C"}
                                      << QList<int>{3, 0, 1, 2} << 0;
        QTest::newRow("reversed") << abcd << QStringList{"D", "C", "B", "A"} << QStringList{"D", "C", "B", "A"}
                                  << QList<int>{3, 2, 1, 0} << 0;
        QTest::newRow("A to the bottom") << abcd << QStringList{"B", "C", "D", "A"}
                                         << QStringList{"B", "C", "D", "A"} << QList<int>{1, 2, 3, 0} << 0;
        QTest::newRow("one account") << QStringList{"A"} << QStringList{"A"} << QStringList{"A"} << QList<int>() << 0;
        QTest::newRow("no account") << QStringList() << QStringList() << QStringList() << QList<int>() << 0;
        // Names are matched without regard to case, so these rows cannot tell the two accounts
        // apart and the order stays as it was.
        QTest::newRow("names differing in case count as one")
            << QStringList{"Bureau", "bureau"} << QStringList{"bureau", "Bureau"} << QStringList{"Bureau", "bureau"}
            << QList<int>() << 0;
        // The rows' letter case differs from the accounts', yet they still move B to the top.
        QTest::newRow("rows in another case") << QStringList{"A", "B"} << QStringList{"b", "a"}
                                              << QStringList{"B", "A"} << QList<int>{1, 0} << 0;
        // States the window never makes: reported, and the table keeps every
        // account once.
        QTest::newRow("a row naming no account") << QStringList{"A", "B", "C"} << QStringList{"C", "X", "A"}
                                                 << QStringList{"C", "A", "B"} << QList<int>{2, 0, 1} << 2;
        // Accounts not named by any row follow the named ones in their old order.
        QTest::newRow("fewer rows") << QStringList{"A", "B", "C"} << QStringList{"B"} << QStringList{"B", "A", "C"}
                                    << QList<int>{1, 0, 2} << 1;
        // The extra row C matches nothing and counts as one error. No account is invented for it.
        QTest::newRow("more rows") << QStringList{"A", "B"} << QStringList{"B", "A", "C"} << QStringList{"B", "A"}
                                   << QList<int>{1, 0} << 1;
    }
    // ComptesNommes gives each account its index as its message count, so comparing whole records
    // also shows where every account came from.
    void reordonner()
    {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, apres);
        QFETCH(QList<int>, permutation);
        QFETCH(int, erreurs);

        QList<FicheCpte> comptes = ComptesNommes(avant);
        const QList<FicheCpte> origine = comptes;
        const ResultatReord r = ReordonnerComptes(lignes, comptes);
        QCOMPARE(NomsComptes(comptes), apres);
        QCOMPARE(r.Permutation, permutation);
        QCOMPARE(r.Erreurs.size(), erreurs);
        for (const QString &e : r.Erreurs)
            QVERIFY(e.startsWith(QStringLiteral("Error ! Please contact the authors.\nReorderCpte ")));
        // Every account carries all it holds, its count of waiting messages
        // included, and the permutation says where it came from.
        for (int k = 0; k < comptes.size(); ++k) {
            // An empty permutation means each account stayed at its own index.
            const int ancien = permutation.isEmpty() ? k : permutation.at(k);
            QCOMPARE(comptes.at(k), origine.at(ancien));
        }
    }

    // SuivreOrdre sets new[k] to old[perm[k]]. With {3, 0, 1, 2}, the old flags {F, T, F, T}
    // become {T, F, T, F}.
    void suivreOrdre()
    {
        // The password-changed flags of the preferences window follow their accounts.
        const QList<int> perm{3, 0, 1, 2};
        QList<bool> drapeaux{false, true, false, true};
        SuivreOrdre(drapeaux, perm);
        QCOMPARE(drapeaux, (QList<bool>{true, false, true, false}));
        QList<bool> inchange{true, false};
        // An empty permutation leaves the flags as they are.
        SuivreOrdre(inchange, QList<int>());
        QCOMPARE(inchange, (QList<bool>{true, false}));
        SuivreOrdre(inchange, perm); // another length: left alone
        QCOMPARE(inchange, (QList<bool>{true, false}));
        // A message listed under the account formerly at 0 now names index 1.
        QCOMPARE(AnciensVersNouveaux(perm), (QList<int>{1, 2, 3, 0}));
    }

    // Each try is expected to give "bon", "efface", or the number of the next try shown in the
    // warning. AppPassW is the expected password string after all the tries.
    void essais_data()
    {
        QTest::addColumn<QStringList>("saisies");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QString>("AppPassW");
        QTest::addColumn<bool>("efface");

        QTest::newRow("right") << QStringList{"Secret"} << QStringList{"bon"} << "\tSecret" << false;
        // The comparison ignores letter case, and the stored password keeps its own case.
        QTest::newRow("other letter case, stored case kept")
            << QStringList{"sECRET"} << QStringList{"bon"} << "\tSecret" << false;
        QTest::newRow("wrong, then right") << QStringList{"x", "Secret"} << QStringList{"2", "bon"} << "\tSecret"
                                           << false;
        QTest::newRow("right at the third try") << QStringList{"x", "y", "secret"} << QStringList{"2", "3", "bon"}
                                                << "\tSecret" << false;
        // A third wrong try reduces the password string to the tab alone.
        QTest::newRow("third wrong erases") << QStringList{"x", "y", "z"} << QStringList{"2", "3", "efface"} << "\t"
                                            << true;
        // Only two tries are made, so nothing is erased. A prefix or a trailing blank is not a
        // match, and the string stays exactly as it was.
        QTest::newRow("a prefix is no match") << QStringList{"Secre", "Secret "} << QStringList{"2", "3"} << "Secret"
                                              << false;
    }
    // Account B has stored forms that could not be read, to show that an erase clears them too.
    void essais()
    {
        QFETCH(QStringList, saisies);
        QFETCH(QStringList, issues);
        QFETCH(QString, AppPassW);
        QFETCH(bool, efface);

        QString motDePasse = QStringLiteral("Secret");
        QList<FicheCpte> comptes = ComptesNommes({"A", "B"});
        comptes[1].PassInStocke = QStringLiteral("illisible");
        comptes[1].PassOutStocke = QStringLiteral("illisible");
        const QList<FicheCpte> avant = comptes;
        EssaisMotDePasse essais;
        // The try counter starts at 1, and after each wrong try it holds the number of the next
        // try.
        QCOMPARE(essais.EssNo(), qint16(1));
        const QString avertissement = Localisation::Txt_AppPassWpasBon();
        // The warning ends with "n° " so that the next try number can be appended to it.
        QVERIFY(avertissement.endsWith(QStringLiteral("n° ")));
        for (int i = 0; i < saisies.size(); ++i) {
            const ResultatEssai r = essais.Essayer(saisies.at(i), motDePasse, comptes);
            const QString attendu = issues.at(i);
            if (attendu == QLatin1String("bon")) {
                QCOMPARE(r.Issue, IssueEssai::Bon);
            } else if (attendu == QLatin1String("efface")) {
                QCOMPARE(r.Issue, IssueEssai::Efface);
            } else {
                QCOMPARE(r.Issue, IssueEssai::Reessai);
                QCOMPARE(r.Message, avertissement + attendu);
                QCOMPARE(essais.EssNo(), qint16(attendu.toInt()));
            }
        }
        QCOMPARE(motDePasse, AppPassW);
        if (efface) {
            for (const FicheCpte &c : comptes) {
                QVERIFY(c.UserPassIn.isEmpty() && c.UserPassOut.isEmpty());
                // Nor may a stored form that could not be read come back.
                QVERIFY(c.PassInStocke.isEmpty() && c.PassOutStocke.isEmpty());
            }
            QCOMPARE(NomsComptes(comptes), NomsComptes(avant));
        } else {
            // Without an erase, no account field changes at all, whatever was typed.
            QCOMPARE(comptes, avant);
        }
    }

    // With no accounts at all, three wrong tries still reduce the password to the tab, and no
    // account is created.
    void effaceSansCompte()
    {
        QString motDePasse = QStringLiteral("s");
        QList<FicheCpte> aucun;
        EssaisMotDePasse essais;
        for (int i = 0; i < 3; ++i)
            essais.Essayer(QStringLiteral("x"), motDePasse, aucun);
        QCOMPARE(motDePasse, QStringLiteral("\t"));
        QVERIFY(aucun.isEmpty());
    }

    // The prompt is 320 pixels wide. It is centred across the main window and placed 30 pixels
    // below its top.
    void placement_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("ecran");
        QTest::addColumn<QPoint>("place");
        // x is 100 + (800 - 320) / 2 = 340, and y is 50 + 30 = 80.
        QTest::newRow("centred over the main window") << QRect(100, 50, 800, 660) << 1280 << QPoint(340, 80);
        // (801 - 320) / 2 = 240.5 is truncated to 240, so x is 101 + 240 = 341.
        QTest::newRow("odd half truncated") << QRect(101, 50, 801, 660) << 1280 << QPoint(341, 80);
        // -700 + 240 = -460 is clamped to the screen's left edge at 0.
        QTest::newRow("beyond the left edge") << QRect(-700, 10, 800, 660) << 1280 << QPoint(0, 40);
        // 1200 + 240 = 1440 would run past the edge, so x is clamped to 1280 - 320 = 960.
        QTest::newRow("beyond the right edge") << QRect(1200, 10, 800, 660) << 1280 << QPoint(960, 40);
        // Only x is clamped. y is -200 + 30 = -170 even off the screen.
        QTest::newRow("top never clamped") << QRect(100, -200, 800, 660) << 1280 << QPoint(340, -170);
    }
    void placement()
    {
        QFETCH(QRect, main);
        QFETCH(int, ecran);
        QFETCH(QPoint, place);
        QCOMPARE(PlacementInvite(main.left(), main.top(), main.width(), 320, ecran), place);
    }
};

// The rules need no widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstReglesDialogues)
#include "tst_regles_dialogues.moc"
