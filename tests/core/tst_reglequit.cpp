/*
 * Table-driven tests of Event_CancelClose, which turns an EtatQuit (where the close came from, the
 * quit already confirmed, keep-running, a close by the program itself, the interface free,
 * start-up done, history shown) into a DecisionQuit. The decision gives an issue, the saves to do
 * in their order, and an internal error text. texte flattens the saves into space-separated names,
 * so one string comparison checks both which saves and their order. timerQuit checks the quit
 * timer's choice on its own.
 */
#include "core/RegleQuit.h"

#include <QTest>

using namespace ReglesApp;

namespace {

// Keeps the list's order; an empty list gives an empty string, which is what rows without saves
// expect.
QString texte(const QList<Sauvegarde> &l)
{
    QStringList r;
    for (Sauvegarde s : l) {
        switch (s) {
        case Sauvegarde::Dicos: r << "Dicos"; break;
        case Sauvegarde::FermerWinLog: r << "FermerWinLog"; break;
        case Sauvegarde::FermerCpteMess: r << "FermerCpteMess"; break;
        case Sauvegarde::Hist: r << "Hist"; break;
        case Sauvegarde::Prefs: r << "Prefs"; break;
        }
    }
    return r.join(' ');
}

} // namespace

class TstRegleQuit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fermeture_data()
    {
        QTest::addColumn<int>("origine");
        QTest::addColumn<bool>("okQuit");
        QTest::addColumn<bool>("garderOuvert");
        QTest::addColumn<bool>("propre");
        QTest::addColumn<bool>("libre");
        QTest::addColumn<bool>("init");
        QTest::addColumn<bool>("log");
        QTest::addColumn<int>("issue");
        QTest::addColumn<bool>("erreur");
        QTest::addColumn<QString>("sauvegardes");

        // Enums go into int columns and are cast back in the test.
        const int F = int(OrigineQuit::Fenetre), Q = int(OrigineQuit::QuitApp), S = int(OrigineQuit::Systeme);
        const int Acc = int(IssueQuit::Accepter), Arm = int(IssueQuit::ArmerQuit), Mas = int(IssueQuit::Masquer),
                  Occ = int(IssueQuit::Occupe), Pas = int(IssueQuit::PremierPas);
        // The usual save order; FermerWinLog joins it, between Dicos and FermerCpteMess, only when
        // the history is shown.
        const QString tout = "Dicos FermerCpteMess Hist Prefs";

        // origine okQuit garder propre libre init log -> issue erreur saves
        QTest::newRow("user close, keep-running on: hidden, nothing saved")
            << F << false << true << false << true << true << false << Mas << false << "";
        // Keep-running hides the window whether or not the interface is free, and saves nothing.
        QTest::newRow("user close during a run, keep-running on: hidden")
            << F << false << true << false << false << true << false << Mas << false << "";
        QTest::newRow("user close, busy: beep") << F << false << false << false << false << true << false << Occ << false << "";
        QTest::newRow("user close, free: saves in their order")
            << F << false << false << false << true << true << false << Pas << false << tout;
        QTest::newRow("history shown: closed before the preferences")
            << F << false << false << false << true << true << true << Pas << false
            << "Dicos FermerWinLog FermerCpteMess Hist Prefs";
        // With start-up not done, a free close still steps on but saves nothing, even with the
        // history shown.
        QTest::newRow("before start-up ended: nothing saved")
            << F << false << false << false << true << false << true << Pas << false << "";
        // A close made by the program itself ignores keep-running and saves as a free user close
        // does.
        QTest::newRow("the program's own close is never hidden")
            << F << false << true << true << true << true << false << Pas << false << tout;
        QTest::newRow("the program's own close while busy: beep")
            << F << false << true << true << false << true << false << Occ << false << "";
        // A close by the program before start-up ended steps on with no saves.
        QTest::newRow("start-up gives up, keep-running on: ends without saving")
            << F << false << true << true << true << false << false << Pas << false << "";
        // The Quit command arms the timer whether the interface is free or busy; saves and the
        // beep are left to the timer.
        QTest::newRow("Quit command: the timer carries it on")
            << Q << false << false << false << true << true << false << Arm << false << "";
        QTest::newRow("Quit command while busy: the timer will beep")
            << Q << false << false << false << false << true << false << Arm << false << "";
        // The only row with an error text: a window close after the quit was confirmed; the same
        // state from the Quit command or the system gives none.
        QTest::newRow("user close after the quit was confirmed")
            << F << true << true << false << false << true << false << Acc << true << "";
        QTest::newRow("application quit after the quit was confirmed")
            << Q << true << false << false << false << true << false << Acc << false << "";
        QTest::newRow("system quit, free: saves come with the first step")
            << S << false << false << false << true << true << false << Arm << false << "";
        // A system quit while busy still saves the word lists and history at once, but not the
        // preferences, and closes no history window though it is shown.
        QTest::newRow("system quit during a run: word lists and history saved now")
            << S << false << true << false << false << true << true << Arm << false << "Dicos Hist";
        QTest::newRow("system quit before start-up ended: nothing saved")
            << S << false << false << false << false << false << false << Arm << false << "";
        QTest::newRow("system quit after the quit was confirmed")
            << S << true << false << false << false << true << false << Acc << false << "";
    }
    void fermeture()
    {
        QFETCH(int, origine);
        QFETCH(bool, okQuit);
        QFETCH(bool, garderOuvert);
        QFETCH(bool, propre);
        QFETCH(bool, libre);
        QFETCH(bool, init);
        QFETCH(bool, log);
        QFETCH(int, issue);
        QFETCH(bool, erreur);
        QFETCH(QString, sauvegardes);

        // Columns map onto fields: garderOuvert to PasQuitQdClose, propre to DrapTimerFVM, libre
        // to DrapMenu, log to BevButtAffLog.
        EtatQuit e;
        e.Origine = OrigineQuit(origine);
        e.DrapOkQuit = okQuit;
        e.PasQuitQdClose = garderOuvert;
        e.DrapTimerFVM = propre;
        e.DrapMenu = libre;
        e.initProg = init;
        e.BevButtAffLog = log;
        const DecisionQuit d = Event_CancelClose(e);
        QCOMPARE(int(d.Issue), issue);
        QCOMPARE(texte(d.Sauvegardes), sauvegardes);
        // The error text is compared character for character, line break included.
        if (erreur)
            QCOMPARE(d.ErreurInterne,
                     QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!"));
        else
            QVERIFY(d.ErreurInterne.isEmpty());
    }

    void timerQuit()
    {
        // true gives the application's quit, false a clean close of the main window.
        QCOMPARE(TimerQuit_Action(true), ActionTimerQuit::QuitterApp);
        QCOMPARE(TimerQuit_Action(false), ActionTimerQuit::FermerMainPropre);
    }
};

QTEST_GUILESS_MAIN(TstRegleQuit)
#include "tst_reglequit.moc"
