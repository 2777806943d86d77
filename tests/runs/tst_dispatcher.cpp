// The request mailbox and its dispatcher, and the automatic retrieval timer.

#include "BancRuns.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::CoopThread;

namespace {

// What the window stand-in was asked to do, in one line.
QString Trace(const FenetresTest &f)
{
    QStringList t;
    auto ajouter = [&t](const char *nom, const QStringList &l) {
        if (!l.isEmpty())
            t << QString::fromLatin1(nom) + QLatin1Char('=') + l.join(QLatin1Char('/'));
    };
    ajouter("boite", f.boites);
    ajouter("infos", f.infos);
    ajouter("cpte", f.detCpte);
    ajouter("ids", f.ids);
    ajouter("spam", f.nbSpam);
    ajouter("aide", f.aideSpam);
    ajouter("log", f.logs);
    ajouter("debut", f.premierDemarrage);
    if (f.fenSocketMontree)
        t << QStringLiteral("socket-montree");
    if (f.fenSocketReinit)
        t << QStringLiteral("socket-reinit");
    // One token per (account, count) pair; for example, the "17 count window shown" row expects
    // cptemess=1:7, from account 1, whose NbMessage is set to 7 in requetes.
    for (const auto &[c, nb] : f.cpteMess)
        t << QStringLiteral("cptemess=%1:%2").arg(c).arg(nb);
    return t.join(QLatin1Char(' '));
}

} // namespace

// Checks the request mailbox and its dispatcher, the automatic retrieval timer and the
// lines-per-message field, each slot on its own BancRuns bench.
class TstDispatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requetes_data();
    void requetes();
    void relanceLeTravailleurCourant();
    void plusieursRequetesEnUnPassage();
    void ligneListe();
    void delaiAuto_data();
    void delaiAuto();
    void tictacAuto();
    void lignesParMessage_data();
    void lignesParMessage();
};

// One row per request number; trace is what Trace must return once the dispatcher has handled the
// request, and bouton is the toggle state shared by the socket, history and count windows.
void TstDispatcher::requetes_data()
{
    QTest::addColumn<int>("no");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("texteB");
    QTest::addColumn<bool>("bouton"); // the toggle of the window concerned is down
    QTest::addColumn<QString>("trace");

    // Expected box text for request numbers that have no case; each row fills in its own number
    // with arg and appends its own ending.
    const QString err = QStringLiteral("boite=Error ! Please contact the authors, TimerThr\nThrNo %1\n'x'\n");
    QTest::newRow("0 box") << 0 << "Error !\nligne" << "" << false << "boite=Error !\nligne";
    // The row count is inserted between the two texts: two rows are added in requetes, so "Supp.
    // Message 3/" + "2" + " - 2/5 de A" gives the expected status.
    QTest::newRow("2 status with the row count") << 2 << "Supp. Message 3/" << " - 2/5 de A" << false
                                                 << "infos=Supp. Message 3/2 - 2/5 de A";
    QTest::newRow("3 status") << 3 << "Connexion à A" << "" << false << "infos=Connexion à A";
    QTest::newRow("7 account field") << 7 << "A" << "" << false << "cpte=A";
    // The tab-separated pair is shown joined by '|', and an empty second part leaves the bar with
    // nothing after it.
    QTest::newRow("8 numbers") << 8 << "4\t5" << "" << false << "ids=4|5";
    QTest::newRow("8 number asked only") << 8 << "4\t" << "" << false << "ids=4|";
    QTest::newRow("11 spam label") << 11 << "3 spam(s)" << "" << false << "spam=3 spam(s)";
    QTest::newRow("12 help tag") << 12 << "? : 1" << "" << false << "aide=? : 1";
    QTest::newRow("13 Open, toggle up: nothing") << 13 << "Open" << "" << false << "";
    QTest::newRow("13 Open, toggle down") << 13 << "Open" << "" << true << "socket-montree";
    QTest::newRow("13 Close resets") << 13 << "Close" << "" << false << "socket-reinit";
    QTest::newRow("14 history window closed: nothing") << 14 << "rec" << "" << false << "";
    QTest::newRow("14 history window open") << 14 << "rec" << "" << true << "log=rec";
    QTest::newRow("17 count window hidden: nothing") << 17 << "1" << "" << false << "";
    QTest::newRow("17 count window shown") << 17 << "1" << "" << true << "cptemess=1:7";
    QTest::newRow("18 end of start-up") << 18 << "True" << "" << false << "debut=True";
    QTest::newRow("1 unknown") << 1 << "x" << "" << false << err.arg(1) + "Which Case ?";
    QTest::newRow("19 unknown") << 19 << "x" << "" << false << err.arg(19) + "Which Case ?";
    QTest::newRow("-4 unknown") << -4 << "x" << "" << false << err.arg(-4) + "Which Case ?";
    // Number 15 gives two boxes, which Trace joins with '/'.
    QTest::newRow("15 retired: two boxes")
        << 15 << "x" << "" << false
        << err.arg(15) + "This case is no longuer used !/Error ! Please contact the authors, TimerThr\nThrNo = 15 "
                         "and I didn't manage it !";
}

void TstDispatcher::requetes()
{
    QFETCH(int, no);
    QFETCH(QString, texte);
    QFETCH(QString, texteB);
    QFETCH(bool, bouton);
    BancRuns b;
    b.AjouterCompte("A", "127.0.0.1", 1, "u", "p");
    b.AjouterCompte("B", "127.0.0.1", 1, "u", "p");
    b.fiches[1].NbMessage = 7;
    b.liste.Lignes().AddRow();
    b.liste.Lignes().AddRow();
    // One flag drives all three toggles, because each row involves at most one of these windows.
    b.fen.fenSocket = b.fen.fenLog = b.fen.cpteMessAff = bouton;
    // Raised beforehand so that the test can see the dispatcher lower it.
    b.app.DrapAttThread = true;

    b.runs.PosterRequete(qint16(no), texte, texteB);
    // ThrNo is checked right after the post, before the dispatcher has run.
    QCOMPARE(b.runs.ThrNo, qint16(no));
    // The dispatcher's timer stops after its pass, so waiting for it to stop means that the
    // request has been handled.
    QTRY_VERIFY(!b.runs.TimerThr()->isActive());
    QTEST(Trace(b.fen), "trace");
    QVERIFY(!b.app.DrapAttThread);
    // The mailbox keeps the request.
    QCOMPARE(b.runs.ThrText, texte);
}

// The dispatcher resumes the worker that posted and suspended; when a purge is on, it resumes the
// deletion worker instead.
void TstDispatcher::relanceLeTravailleurCourant()
{
    // The workers outlive the bench, which kills them as it ends.
    CoopThread rel, supp;
    BancRuns b;
    RunsMess::Membres m;
    m.ThreadRelMess = &rel;
    m.ThreadSuppMess = &supp;
    b.runs.UtiliserMembres(m);
    QStringList vu;
    // The first post is followed by a suspension, so the dispatcher resumes this worker; the
    // second post is followed by a 200 ms sleep, from which the worker wakes by itself.
    rel.setBody([&]() -> QCoro::Task<> {
        b.runs.PosterRequete(3, QStringLiteral("un"));
        co_await rel.Suspend();
        vu << QStringLiteral("rel apres 3");
        // A sleeping worker is left alone by the dispatcher: it wakes by itself.
        b.runs.PosterRequete(3, QStringLiteral("deux"));
        co_await rel.Sleep(200);
        vu << QStringLiteral("rel reveille");
    });
    supp.setBody([&]() -> QCoro::Task<> {
        b.runs.PosterRequete(3, QStringLiteral("trois"));
        co_await supp.Suspend();
        vu << QStringLiteral("supp apres 3");
    });
    rel.Run();
    QTRY_COMPARE(vu, QStringList({"rel apres 3", "rel reveille"}));
    // Both status requests reached the window, in the order they were posted.
    QCOMPARE(b.fen.infos, QStringList({"un", "deux"}));

    // With a purge on, the deletion worker is the one resumed.
    b.etat.SupprOn = true;
    // The deletion worker posts and suspends only once SupprOn is set, so its resumption comes
    // from the purge case.
    supp.Run();
    QTRY_COMPARE(vu.size(), 3);
    QCOMPARE(vu.last(), QStringLiteral("supp apres 3"));
}

void TstDispatcher::plusieursRequetesEnUnPassage()
{
    // Requests handed over at once: one pass of the dispatcher performs them
    // in their order, then resumes the worker once; the mailbox then holds
    // the last, as after posts one by one. A post made before the dispatcher
    // ran replaces what was pending.
    CoopThread rel; // outlives the bench, which kills it as it ends
    BancRuns b;
    RunsMess::Membres m;
    m.ThreadRelMess = &rel;
    b.runs.UtiliserMembres(m);
    // Counts the dispatcher's passes; two are expected, one for each suspension.
    QSignalSpy passages(b.runs.TimerThr(), &QTimer::timeout);
    QStringList infosAvantIds;
    // Takes a copy of the statuses at the moment the ids request is performed, which proves that a
    // batch runs in its own order.
    b.fen.idsHook = [&](const QString &) { infosAvantIds = b.fen.infos; };
    QList<QPair<qint16, QString>> boite;
    int reprises = 0;
    rel.setBody([&]() -> QCoro::Task<> {
        // First round: a batch of a status and an id request, then a suspension.
        QList<RunsMess::RequeteUi> lot;
        lot.append({ThrNoInfos, QStringLiteral("statut 1"), {}});
        lot.append({ThrNoDetIDs, QStringLiteral("4\t"), {}});
        b.runs.PosterRequetes(lot);
        co_await rel.Suspend();
        ++reprises;
        boite.append({b.runs.ThrNo, b.runs.ThrText});
        lot.clear();
        // Second round: a batch followed at once by a single post. Only the single post reaches
        // the window, so "remplace" and "5\t" never appear in the checks below.
        lot.append({ThrNoInfos, QStringLiteral("remplace"), {}});
        lot.append({ThrNoDetIDs, QStringLiteral("5\t"), {}});
        b.runs.PosterRequetes(lot);
        b.runs.PosterRequete(ThrNoInfos, QStringLiteral("statut 2"));
        co_await rel.Suspend();
        ++reprises;
        boite.append({b.runs.ThrNo, b.runs.ThrText});
    });
    rel.Run();
    QTRY_COMPARE(reprises, 2);
    QCOMPARE(passages.count(), 2);
    QCOMPARE(b.fen.infos, QStringList({"statut 1", "statut 2"}));
    QCOMPARE(b.fen.ids, QStringList({"4|"}));
    QCOMPARE(infosAvantIds, QStringList({"statut 1"}));
    // The mailbox read at each resumption: the last request of the first batch, then the single
    // post that replaced the second batch.
    QCOMPARE(boite, (QList<QPair<qint16, QString>>{{ThrNoDetIDs, QStringLiteral("4\t")}, {ThrNoInfos, QStringLiteral("statut 2")}}));
    // After both passes, the dispatcher timer's period is 1 ms.
    QCOMPARE(b.runs.TimerThr()->interval(), 1);
}

// Request 16 copies the cells of the row given by its text into ThrListBoxM, one entry per column.
void TstDispatcher::ligneListe()
{
    BancRuns b;
    LignesMess &l = b.liste.Lignes();
    const int r = l.AddRow();
    // Cell c holds "c" followed by its number, so the entry at index 10 must read c10.
    for (int c = 0; c < NbColMess; ++c)
        l.SetCell(r, c, QStringLiteral("c%1").arg(c));
    b.runs.PosterRequete(16, QStringLiteral("0"));
    QTRY_COMPARE(b.runs.ThrListBoxM.value(10), QStringLiteral("c10"));
    QCOMPARE(b.runs.ThrListBoxM.size(), 11);
    QCOMPARE(b.runs.ThrListBoxM.first(), QStringLiteral("c0"));
    // A row outside the list copies empty cells.
    b.runs.PosterRequete(16, QStringLiteral("5"));
    QTRY_COMPARE(b.runs.ThrListBoxM, QStringList(11));
}

// texte is the delay field in minutes and periode is that delay in milliseconds, for example 999 ×
// 60000 = 59940000. An empty field, 0 or 1000 falls back to the previous period (420000 gives "7",
// 60000 gives "1") and beeps once; with no valid delay at all, 5 is used. When the timer is off,
// the period is still computed (12 gives 720000).
void TstDispatcher::delaiAuto_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("avant"); // the timer's period before
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<int>("periode");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("beeps");
    QTest::newRow("5 minutes") << "5" << 300000 << true << 300000 << "5" << 0;
    QTest::newRow("999 accepted") << "999" << 300000 << true << 59940000 << "999" << 0;
    QTest::newRow("cleared field: last valid delay") << "" << 420000 << true << 420000 << "7" << 1;
    QTest::newRow("0: last valid delay") << "0" << 420000 << true << 420000 << "7" << 1;
    QTest::newRow("1000 refused") << "1000" << 60000 << true << 60000 << "1" << 1;
    QTest::newRow("no valid delay anywhere: 5") << "abc" << 0 << true << 300000 << "5" << 1;
    QTest::newRow("off") << "12" << 300000 << false << 720000 << "12" << 0;
}

// Applies the delay field to the timer, then checks the period, the rewritten field, the beeps,
// whether the timer runs and the status line.
void TstDispatcher::delaiAuto()
{
    QFETCH(QString, texte);
    QFETCH(int, avant);
    QFETCH(bool, auto_);
    BancRuns b;
    b.fen.delai = texte;
    b.fen.autoRel = auto_;
    b.runs.TimerRelAuto()->setInterval(avant);
    b.runs.ChgTimerRelAuto();
    QTEST(b.runs.TimerRelAuto()->interval(), "periode");
    QTEST(b.fen.delai, "champ");
    QTEST(b.ui.beeps, "beeps");
    QCOMPARE(b.runs.TimerRelAuto()->isActive(), auto_);
    if (auto_) {
        QVERIFY(!b.runs.TimerRelAuto()->isSingleShot());
        QVERIFY(b.fen.infos.last().startsWith(QStringLiteral("Déconnecté - Prochain relevé à ")));
        // The prefix "Déconnecté - Prochain relevé à " is 31 characters long, so what follows it
        // must be the next retrieval date.
        QCOMPARE(b.fen.infos.last().mid(31), b.runs.RetDateRelev());
    } else {
        QCOMPARE(b.fen.infos.last(), QStringLiteral("Déconnecté"));
    }
}

// Goes through the automatic retrieval checkbox and then through three kinds of timer tick: with a
// dialog open, during a run, and with the interface free.
void TstDispatcher::tictacAuto()
{
    BancRuns b;
    b.fen.autoRel = true;
    b.runs.ChgTimerRelAuto();

    // Unticking before start-up has ended changes nothing; after, it turns
    // the timer off and disables the automatic purge box.
    b.fen.autoRel = false;
    b.fen.autoPurgActif = true;
    b.runs.CheckBoxAutoRel_Action();
    QVERIFY(b.runs.TimerRelAuto()->isActive());
    // Marks start-up as ended, which is what lets unticking take effect.
    b.app.initProg = true;
    b.runs.CheckBoxAutoRel_Action();
    QVERIFY(!b.runs.TimerRelAuto()->isActive());
    QVERIFY(!b.fen.autoPurgActif);
    b.fen.autoRel = true;
    b.runs.CheckBoxAutoRel_Action();
    QVERIFY(b.fen.autoPurgActif);

    // A tick while a dialog holds the interface: the next time only.
    Fncts::DrapMenu = false;
    b.fen.infos.clear();
    // With DrapMenu false, the tick only writes a single status giving the next time.
    b.runs.TimerRelAuto_Action();
    QCOMPARE(b.fen.infos.size(), 1);
    QVERIFY(b.fen.infos.last().startsWith(QStringLiteral("Déconnecté - Prochain")));
    // A tick during a run: nothing at all.
    b.etat.BtnReleverMessOn = true;
    b.runs.TimerRelAuto_Action();
    QCOMPARE(b.fen.infos.size(), 1);
    b.etat.BtnReleverMessOn = false;

    // A tick with the interface free starts an automatic retrieval of the
    // included accounts (none here), which ends by itself.
    Fncts::DrapMenu = true;
    b.runs.TimerRelAuto_Action();
    QVERIFY(b.etat.BtnReleverMessOn);
    QVERIFY(b.etat.DrapRelAuto);
    QCOMPARE(b.runs.CpteArelever, int(CpteArelInclus));
    // The run has no included accounts, so it ends by itself and the bench becomes free.
    QTRY_VERIFY(b.Libre());
    // Nothing new and automatic: silent.
    QVERIFY(b.fen.sons.isEmpty());
}

// "5", an empty field, text and "0" all give 20 while "200" is kept; 999999 is capped at 32767,
// the largest signed 16-bit value, and the field is rewritten with the value used.
void TstDispatcher::lignesParMessage_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QString>("apres");
    QTest::newRow("5") << "5" << 20 << "20";
    QTest::newRow("empty") << "" << 20 << "20";
    QTest::newRow("abc") << "abc" << 20 << "20";
    QTest::newRow("0") << "0" << 20 << "20";
    QTest::newRow("200") << "200" << 200 << "200";
    QTest::newRow("above what a count of lines holds") << "999999" << 32767 << "32767";
}

// A press on row 2, which holds no account, still goes through a whole retrieval, so FinReleve is
// awaited before the lines count and the rewritten field are checked.
void TstDispatcher::lignesParMessage()
{
    QFETCH(QString, champ);
    BancRuns b;
    b.fen.nbLign = champ;
    QSignalSpy fin(&b.runs, &RunsMess::FinReleve);
    b.runs.BevBtnRelAct(2, false); // the separator row: no account
    QVERIFY(fin.wait(20000));
    QTEST(b.runs.NbLignChargees, "lignes");
    QTEST(b.fen.nbLign, "apres");
    QCOMPARE(b.runs.CpteArelever, int(CpteArelInclus)); // the idle button's menu is back
}

QTEST_GUILESS_MAIN(TstDispatcher)
#include "tst_dispatcher.moc"
