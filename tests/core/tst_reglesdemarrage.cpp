/*
 * Tests the start-up and activation rules as plain functions of their inputs: whether this is a
 * first start and what it shows, the password prompt before and after, the daily update check,
 * what an activation does, and what a reopening of the application does. Each slot pair is a data
 * table and a check. The reopening table starts from one base state and changes a field or two per
 * row through a small lambda.
 */
#include "core/ReglesActivation.h"
#include "core/ReglesDemarrage.h"

#include <QTest>

using namespace ReglesApp;

// Lets EtatReouverture be a QTest data column.
Q_DECLARE_METATYPE(ReglesApp::EtatReouverture)

class TstReglesDemarrage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void premierDemarrage_data()
    {
        QTest::addColumn<bool>("aucunCompte");
        QTest::addColumn<bool>("illisible");
        QTest::addColumn<bool>("wmVisible");
        QTest::addColumn<bool>("premier");
        QTest::addColumn<bool>("montre");
        QTest::newRow("accounts read, window kept hidden") << false << false << false << false << false;
        QTest::newRow("accounts read, window shown") << false << false << true << false << true;
        // Either no account or an unreadable file makes a first start, and a first start shows the
        // window even when it was kept hidden.
        QTest::newRow("no account: first start, window forced") << true << false << false << true << true;
        QTest::newRow("unreadable file: first start") << false << true << false << true << true;
    }
    void premierDemarrage()
    {
        QFETCH(bool, aucunCompte);
        QFETCH(bool, illisible);
        QFETCH(bool, wmVisible);
        QFETCH(bool, premier);
        QFETCH(bool, montre);
        const bool p = PremierDemarrage(aucunCompte, illisible);
        QCOMPARE(p, premier);
        // The mark travels through the dispatcher's text and back.
        QCOMPARE(ThrTextDemarrage(p), premier ? QStringLiteral("True") : QStringLiteral("False"));
        QCOMPARE(EstPremierDemarrage(ThrTextDemarrage(p)), premier);
        QCOMPARE(WMvisibleDemarrage(wmVisible, p), montre);
        // A first start runs these four steps in this order; any other start runs none.
        const QList<EtapePremier> etapes = EtapesPremierDemarrage(p);
        if (premier)
            QCOMPARE(etapes, (QList<EtapePremier>{EtapePremier::WinInfos, EtapePremier::WinPrefs, EtapePremier::Bip,
                                                  EtapePremier::AvertissementPurge}));
        else
            QVERIFY(etapes.isEmpty());
    }

    // The prompt hands back a leading tab to go on, with the password after it; text without the
    // tab means Quit was chosen.
    void motDePasse_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<QString>("rendu"); // what the prompt hands back
        QTest::addColumn<bool>("passe");
        QTest::addColumn<QString>("final");
        // An empty stored password needs no prompt and goes on with nothing to check.
        QTest::newRow("no password: no prompt, empty after") << "" << false << "" << true << "";
        QTest::newRow("right password") << "secret" << true << "\tsecret" << true << "secret";
        // A lone tab goes on with the password emptied.
        QTest::newRow("third wrong password: goes on without one") << "secret" << true << "\t" << true << "";
        QTest::newRow("Quit in the prompt") << "secret" << true << "secret" << false << "secret";
        // Only the one leading tab is stripped, so a password that itself begins with a tab keeps
        // it.
        QTest::newRow("a password that begins with a tab") << "\tx" << true << "\t\tx" << true << "\tx";
    }
    void motDePasse()
    {
        QFETCH(QString, stocke);
        QFETCH(bool, invite);
        QFETCH(QString, rendu);
        QFETCH(bool, passe);
        QFETCH(QString, final);
        // Both calls take p by reference; ApresInviteMotDePasse rewrites it, and
        // AvantInviteMotDePasse must leave it as it was.
        QString p = stocke;
        QCOMPARE(AvantInviteMotDePasse(p), invite);
        if (invite) {
            QCOMPARE(p, stocke);
            p = rendu;
        }
        QCOMPARE(ApresInviteMotDePasse(p), passe);
        QCOMPARE(p, final);
    }

    void majQuotidienne_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QDateTime>("jour");
        QTest::addColumn<QDateTime>("dernier");
        QTest::addColumn<bool>("lancer");
        // A fixed day keeps every row free of the real clock.
        const QDate j(2025, 3, 12);
        const QDateTime matin(j, QTime(8, 0));
        // Two minutes apart across midnight still launch the check: the calendar day counts, not
        // 24 hours.
        QTest::newRow("yesterday 23:59, today 00:01")
            << true << QDateTime(j, QTime(0, 1)) << QDateTime(j.addDays(-1), QTime(23, 59)) << true;
        QTest::newRow("earlier the same day") << true << matin << QDateTime(j, QTime(0, 0, 1)) << false;
        QTest::newRow("no launch date: taken as today") << true << matin << matin << false;
        // A previous launch in the future does not launch the check.
        QTest::newRow("previous launch later: clock set back") << true << matin << matin.addDays(2) << false;
        QTest::newRow("a week ago") << true << matin << matin.addDays(-7) << true;
        // An invalid date never launches the check.
        QTest::newRow("unknown previous launch") << true << matin << QDateTime() << false;
        QTest::newRow("option off") << false << matin << matin.addDays(-7) << false;
    }
    void majQuotidienne()
    {
        QFETCH(bool, option);
        QFETCH(QDateTime, jour);
        QFETCH(QDateTime, dernier);
        QFETCH(bool, lancer);
        const DecisionMaJ d = VerifMaJQuotidienne(option, jour, dernier);
        QCOMPARE(d.Lancer, lancer);
        // A quiet check when one starts; otherwise a later check from the
        // menu reports every outcome.
        QCOMPARE(d.AlertVerAjour, !lancer);
    }

    void activation_data()
    {
        QTest::addColumn<bool>("init");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("autoActiv");
        QTest::addColumn<bool>("cpteMess");
        QTest::addColumn<bool>("arreter");
        QTest::addColumn<bool>("montrer");
        // In each row arreter equals cpteMess, and the window is shown only once start-up is done,
        // it is hidden and the option is on.
        QTest::newRow("hidden, option on") << true << false << true << false << false << true;
        QTest::newRow("hidden, option off") << true << false << false << true << true << false;
        QTest::newRow("before start-up ends") << false << false << true << true << true << false;
        QTest::newRow("visible") << true << true << true << false << false << false;
    }
    void activation()
    {
        QFETCH(bool, init);
        QFETCH(bool, visible);
        QFETCH(bool, autoActiv);
        QFETCH(bool, cpteMess);
        QFETCH(bool, arreter);
        QFETCH(bool, montrer);
        // Aggregate order is init, visible, autoActiv, cpteMess; the decision is compared as a
        // whole, so both fields must match.
        const DecisionActivation d = Event_Activate(EtatActivation{init, visible, autoActiv, cpteMess});
        QCOMPARE(d, (DecisionActivation{arreter, montrer}));
    }

    void reouverture_data()
    {
        QTest::addColumn<EtatReouverture>("e");
        QTest::addColumn<int>("issue");
        // Base state: start-up done, 100 ticks since the last activation, keep-running, auto-hide
        // and auto-show on; the main window counts as hidden, as rows set MainVisible to show it.
        EtatReouverture base;
        base.initProg = true;
        base.DerAppTicks = 1000;
        base.Ticks = 1100;
        base.PasQuitQdClose = true;
        base.AutoHideWin = true;
        base.AutoActivWin = true;

        // Each row copies the base, applies its change and adds the row with the issue as an int.
        auto row = [&](const char *nom, auto change, IssueReouverture i) {
            EtatReouverture e = base;
            change(e);
            QTest::newRow(nom) << e << int(i);
        };
        // The main window visible: hidden only with both options on.
        row("visible, both options: hidden", [](EtatReouverture &e) { e.MainVisible = true; }, IssueReouverture::Masquer);
        row("visible, both options, auto-show off: hidden",
            [](EtatReouverture &e) { e.MainVisible = true; e.AutoActivWin = false; }, IssueReouverture::Masquer);
        row("visible, only keep-running: nothing", [](EtatReouverture &e) { e.MainVisible = true; e.AutoHideWin = false; },
            IssueReouverture::Rien);
        row("visible, only auto-hide: nothing", [](EtatReouverture &e) { e.MainVisible = true; e.PasQuitQdClose = false; },
            IssueReouverture::Rien);
        row("visible, neither option: nothing",
            [](EtatReouverture &e) { e.MainVisible = true; e.PasQuitQdClose = e.AutoHideWin = false; },
            IssueReouverture::Rien);
        // The main window hidden: shown with the auto-show option on.
        row("hidden, auto-show on", [](EtatReouverture &) {}, IssueReouverture::Montrer);
        row("hidden, auto-show on, another window shown", [](EtatReouverture &e) { e.AutreFenetreVisible = true; },
            IssueReouverture::Montrer);
        // Auto-show off hides nothing when another window of the program is on screen; only with
        // nothing of the program shown is the main window brought back.
        row("hidden, auto-show off, another window shown",
            [](EtatReouverture &e) { e.AutoActivWin = false; e.AutreFenetreVisible = true; }, IssueReouverture::Rien);
        // Nothing of the program on screen: the one way back to it.
        row("hidden, auto-show off, nothing else shown", [](EtatReouverture &e) { e.AutoActivWin = false; },
            IssueReouverture::Montrer);
        // When it may act at all.
        row("within 10 ticks of an activation", [](EtatReouverture &e) { e.Ticks = e.DerAppTicks + 10; },
            IssueReouverture::Rien);
        // Ten ticks after an activation still blocks; eleven is the first tick that acts.
        row("11 ticks after an activation", [](EtatReouverture &e) { e.Ticks = e.DerAppTicks + 11; },
            IssueReouverture::Montrer);
        // The tick guard blocks hiding too, not only showing.
        row("visible, within 10 ticks of an activation",
            [](EtatReouverture &e) { e.MainVisible = true; e.Ticks = e.DerAppTicks + 10; }, IssueReouverture::Rien);
        // Before start-up ends nothing happens, whatever the rest of the state.
        row("before start-up ends", [](EtatReouverture &e) { e.initProg = false; }, IssueReouverture::Rien);
    }
    void reouverture()
    {
        QFETCH(EtatReouverture, e);
        QFETCH(int, issue);
        // Compared as ints, matching the table's column type.
        QCOMPARE(int(Reouverture(e)), issue);
    }
};

QTEST_GUILESS_MAIN(TstReglesDemarrage)
#include "tst_reglesdemarrage.moc"
