// The ends of a retrieval and of a purge, their chaining, the stop presses
// and the mail program started after a purge.

#include "BancRuns.h"

#include "runs/LanceurMail.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// `n` listed messages of account 0, `spam` of them red.
void Remplir(BancRuns &b, int n, int spam)
{
    // Account A is added only on the first call, so every filled row refers to account 0. For
    // example, Remplir(b, 3, 1) gives rows numbered 1 to 3, of which row 1 is red, and sets the
    // count of account 0 to 3.
    if (b.fiches.isEmpty())
        b.AjouterCompte(QStringLiteral("A"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"), QStringLiteral("p"));
    LignesMess &l = b.liste.Lignes();
    for (int i = 0; i < n; ++i) {
        const int r = l.AddRow();
        l.SetCell(r, ColNo, QString::number(r + 1));
        l.SetCell(r, ColCpte, QStringLiteral("A"));
        l.SetEtat(r, i < spam ? EtatSpam : EtatInco);
    }
    b.comptes.SetNbMessage(0, n);
}

// Runs an end handler to its end.
template <typename F>
void Finir(BancRuns &b, F lancer, bool purge)
{
    // The spy is set up before launching, and the count check catches a signal that lancer emitted
    // synchronously; otherwise the function waits up to 20 s.
    QSignalSpy fin(&b.runs, purge ? &RunsMess::FinPurge : &RunsMess::FinReleve);
    lancer();
    QVERIFY(fin.count() == 1 || fin.wait(20000));
}

} // namespace

// Checks the end handlers of retrieval and purge, the chaining from one to the other, the stop
// presses, desktop entry parsing and the mail program started after a purge.
class TstFinRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finReleveAttendLeDialogue();
    void nouveauxMessages_data();
    void nouveauxMessages();
    void purgeAutomatique_data();
    void purgeAutomatique();
    void rienASupprimer();
    void finPurgeAlerte_data();
    void finPurgeAlerte();
    void appuisArret();
    void entreeBureau_data();
    void entreeBureau();
    void programmeMail_data();
    void programmeMail();
    void choixProgrammeMail();
};

// While a dialog is open, the end handler keeps its timer running and emits nothing; once the
// dialog closes, it ends the run once, stops the timer and puts its period back to 100 ms.
void TstFinRuns::finReleveAttendLeDialogue()
{
    BancRuns b;
    b.etat.BtnReleverMessOn = true;
    Fncts::DrapMenu = false;
    Fncts::DrapDiagBox = true;
    b.runs.TimerFinRelMess_Action();
    QVERIFY(b.runs.TimerFinRelMess()->isActive());
    QVERIFY(b.fen.fins.isEmpty());
    QSignalSpy fin(&b.runs, &RunsMess::FinReleve);
    QTest::qWait(300); // comes back, finds the dialog still there
    QVERIFY(fin.isEmpty());
    Fncts::DrapDiagBox = false;
    QVERIFY(fin.wait(20000));
    QCOMPARE(fin.count(), 1);
    QVERIFY(!b.runs.TimerFinRelMess()->isActive());
    QCOMPARE(b.runs.TimerFinRelMess()->interval(), 100);
    QVERIFY(b.Libre());
}

// lignes is the number of listed messages and memoire the remembered count before the end. With
// only new messages notified, 3 against 3 gives the end sound, or silence when automatic; 4
// against 3 with the program in the background also gives one alert and one bring-to-front. Memory
// -1 with no rows counts as new, and a stop gives no sound but one beep.
void TstFinRuns::nouveauxMessages_data()
{
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("memoire");
    QTest::addColumn<bool>("queSiNouv");
    QTest::addColumn<bool>("autom");
    QTest::addColumn<bool>("arret");
    QTest::addColumn<bool>("devant"); // bring-to-front option on, program in the background
    QTest::addColumn<QStringList>("sons");
    QTest::addColumn<int>("alertes");

    QTest::newRow("messages, not only new ones: new") << 3 << 3 << false << false << false << false
                                                      << QStringList{"RadioBeep_t"} << 0;
    QTest::newRow("only new, as many as before: end sound") << 3 << 3 << true << false << false << false
                                                            << QStringList{"Bop"} << 0;
    QTest::newRow("only new, as many, automatic: silent") << 3 << 3 << true << true << false << false
                                                          << QStringList{} << 0;
    QTest::newRow("only new, one more, in the background") << 4 << 3 << true << true << false << true
                                                           << QStringList{"RadioBeep_t"} << 1;
    QTest::newRow("empty list, memory below zero: new") << 0 << -1 << true << false << false << false
                                                        << QStringList{"RadioBeep_t"} << 0;
    QTest::newRow("stopped: no sound") << 3 << 0 << false << false << true << false << QStringList{} << 0;
}

void TstFinRuns::nouveauxMessages()
{
    QFETCH(int, lignes);
    QFETCH(int, memoire);
    QFETCH(bool, queSiNouv);
    QFETCH(bool, autom);
    QFETCH(bool, arret);
    QFETCH(bool, devant);
    BancRuns b;
    Remplir(b, lignes, 0);
    b.liste.NbTsMessMem = memoire;
    b.app.QueSiNouvMess = queSiNouv;
    // One flag sets both the bring-to-front option and the program being in the background,
    // matching the devant column.
    b.app.BounceDock = devant;
    b.app.AppIsFront = !devant;
    b.fen.cpteMessAff = true;
    b.etat.DrapRelAuto = autom;
    b.etat.BtnReleverMessOn = true;
    Fncts::ArretUrg = arret;
    Fncts::DrapMenu = false;
    b.runs.CpteArelever = CpteArelInclus;
    Finir(b, [&] { b.runs.TimerFinRelMess_Action(); }, false);

    QTEST(b.fen.sons, "sons");
    QTEST(int(b.fen.alertes.size()), "alertes");
    QCOMPARE(b.fen.devant, devant ? 1 : 0);
    // The remembered count takes the new number of rows, so the next end compares against it.
    QCOMPARE(b.liste.NbTsMessMem, lignes);
    QCOMPARE(b.fen.fins.last(), QString::number(lignes) + QStringLiteral(" message(s)"));
    QCOMPARE(b.fen.infos.contains(QStringLiteral("Le relever des messages a été annulé")), arret);
    QCOMPARE(b.ui.beeps, arret ? 1 : 0);
    if (lignes > 0) {
        // Exactly one row ends up selected, the last one.
        QCOMPARE(b.liste.Lignes().SelCount(), 1);
        QVERIFY(b.liste.Lignes().Selected(lignes - 1));
    }
    QVERIFY(b.Libre());
    // The end handler clears both the stop flag and the automatic flag.
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!b.etat.DrapRelAuto);
}

// A purge follows only when automatic purge is on, automatic retrieval is still ticked, the run
// was automatic and at least one row is red; each other row leaves out exactly one of these.
void TstFinRuns::purgeAutomatique_data()
{
    QTest::addColumn<bool>("autoPurg");
    QTest::addColumn<bool>("autoRel");
    QTest::addColumn<bool>("autom");
    QTest::addColumn<int>("spam");
    QTest::addColumn<bool>("purge");
    QTest::newRow("automatic retrieval, both options, red rows") << true << true << true << 1 << true;
    QTest::newRow("manual retrieval") << true << true << false << 1 << false;
    QTest::newRow("no red row") << true << true << true << 0 << false;
    QTest::newRow("automatic purge off") << false << true << true << 1 << false;
    QTest::newRow("automatic retrieval unticked since") << true << false << true << 1 << false;
}

void TstFinRuns::purgeAutomatique()
{
    QFETCH(bool, autoPurg);
    QFETCH(bool, autoRel);
    QFETCH(bool, autom);
    QFETCH(int, spam);
    QFETCH(bool, purge);
    BancRuns b;
    Remplir(b, 3, spam);
    b.fen.autoPurg = autoPurg;
    b.fen.autoRel = autoRel;
    // Sorted by column 5, descending, beforehand: a purge re-sorts by ColNo, and otherwise this
    // sort is kept.
    b.fen.sortCol = 5;
    b.fen.sortDir = -1;
    b.etat.DrapRelAuto = autom;
    b.etat.BtnReleverMessOn = true;
    Fncts::DrapMenu = false;
    Finir(b, [&] { b.runs.TimerFinRelMess_Action(); }, false);
    QCOMPARE(b.etat.BtnSupprMessOn, purge);
    QCOMPARE(b.fen.boutonRelever.last(), QStringLiteral("Relever"));
    if (purge) {
        // The interface stays locked and the order is the run's.
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(b.etat.DrapRelAuto);
        QCOMPARE(b.liste.Lignes().SortedColumn(), int(ColNo));
        // Let the purge end without a session.
        QSignalSpy finPurge(&b.runs, &RunsMess::FinPurge);
        // Raising the stop flag lets the chained purge end without opening a session.
        Fncts::ArretUrg = true;
        QVERIFY(finPurge.wait(20000));
    } else {
        QCOMPARE(b.liste.Lignes().SortedColumn(), 5);
        QCOMPARE(b.liste.Lignes().ColumnSortDirection(5), -1);
    }
    QVERIFY(b.Libre());
}

// With no red row, a purge press gives one beep and an "Ok" dialog, leaves the purge off and the
// purge button untouched, and leaves the interface free.
void TstFinRuns::rienASupprimer()
{
    BancRuns b;
    Remplir(b, 2, 0);
    b.runs.BevBtnPurgAct(false);
    QCOMPARE(b.ui.beeps, 1);
    QCOMPARE(b.ui.dialogs.size(), 1);
    QCOMPARE(b.ui.dialogs.first().message, QStringLiteral("Il n'y a pas de message à effacer."));
    QCOMPARE(b.ui.dialogs.first().action, QStringLiteral("Ok"));
    QVERIFY(!b.etat.BtnSupprMessOn);
    QVERIFY(b.fen.boutonPurger.isEmpty());
    QVERIFY(Fncts::DrapMenu);
}

// dialogues is the number of alert dialogs expected: an automatic run shows none, and asking for a
// retrieval after the purge does not chain one after a stopped purge, so the alert is still shown.
void TstFinRuns::finPurgeAlerte_data()
{
    QTest::addColumn<bool>("autom");
    QTest::addColumn<bool>("relApPurge");
    QTest::addColumn<int>("dialogues");
    QTest::newRow("manual: three beeps and the alert") << false << false << 1;
    QTest::newRow("automatic: three beeps only") << true << false << 0;
    QTest::newRow("no retrieval after a stopped purge") << false << true << 1;
}

void TstFinRuns::finPurgeAlerte()
{
    QFETCH(bool, autom);
    QFETCH(bool, relApPurge);
    BancRuns b;
    Remplir(b, 2, 1);
    b.fen.relApPurge = relApPurge;
    b.etat.DrapRelAuto = autom;
    b.etat.BtnSupprMessOn = b.etat.SupprOn = true;
    Fncts::DrapMenu = false;
    Fncts::ArretUrg = true;
    // The buffered alert; its second line is expected as the dialog's explanation.
    b.runs.TampAlerte = QStringList{QStringLiteral("Il y a un problème, ce n'est pas le bon mail à effacer."),
                                    QStringLiteral("Compte Actuel : A")};
    Finir(b, [&] { b.runs.TimerFinSuppMess_Action(); }, true);
    QTEST(int(b.ui.dialogs.size()), "dialogues");
    if (!b.ui.dialogs.isEmpty()) {
        QCOMPARE(b.ui.dialogs.first().explanation, QStringLiteral("Compte Actuel : A"));
        QCOMPARE(b.ui.dialogs.first().icon, qint16(1));
    }
    // One beep for the stop, then three for the end of the purge.
    QTRY_COMPARE(b.ui.beeps, 4); // the stop, then three
    // The purge end empties the list, resets the spam label to zero and gives the purge button
    // back its label.
    QCOMPARE(b.Lignes(), 0);
    QCOMPARE(b.fen.fins.last(), QStringLiteral("Attente Relevé"));
    QCOMPARE(b.fen.nbSpam.last(), QStringLiteral("0 spam(s)"));
    QCOMPARE(b.fen.boutonPurger.last(), QStringLiteral("Purger"));
    QVERIFY(b.fen.sons.isEmpty());
    QVERIFY(b.Libre());
    QVERIFY(!b.etat.SupprOn);
    QVERIFY(!Fncts::ArretUrg);
}

// During a run, a press on account 0's button raises the stop flag and plays the sound once; a
// second press soon after sets neither ArretUrg2 nor a second sound.
void TstFinRuns::appuisArret()
{
    BancRuns b;
    b.AjouterCompte(QStringLiteral("A"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"), QStringLiteral("p"));
    b.etat.BtnReleverMessOn = true;
    // The first press stops; a second one within the next 60 ticks is ignored.
    b.runs.BevBtnRelAct(0, false);
    QVERIFY(Fncts::ArretUrg);
    QVERIFY(!b.etat.ArretUrg2);
    b.runs.BevBtnRelAct(0, false);
    QTest::qWait(100);
    QVERIFY(!b.etat.ArretUrg2);
    QCOMPARE(b.fen.sons, QStringList{"Zoum"});
}

// A desktop entry's command is split into program and arguments: field codes such as %U and %f are
// dropped, %% becomes %, a quoted path keeps its space, only the [Desktop Entry] section is read,
// and an entry with no Exec fails with empty outputs.
void TstFinRuns::entreeBureau_data()
{
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dossier");
    QTest::newRow("field codes dropped")
        << "[Desktop Entry]\nName=Mail\nExec=/usr/bin/mailer --new %U\nPath=/tmp\n" << true << "/usr/bin/mailer"
        << QStringList{"--new"} << "/tmp";
    QTest::newRow("quoted program, escaped percent")
        << "[Desktop Entry]\nExec=\"/opt/my mail/run\" --size=50%% %f\n" << true << "/opt/my mail/run"
        << QStringList{"--size=50%"} << "";
    QTest::newRow("only the main section counts")
        << "[Desktop Action New]\nExec=/bin/other\n[Desktop Entry]\nExec=/bin/mail\n" << true << "/bin/mail"
        << QStringList{} << "";
    QTest::newRow("no command") << "[Desktop Entry]\nName=Rien\n" << false << "" << QStringList{} << "";
}

void TstFinRuns::entreeBureau()
{
    // Writes the row's text to a temporary .desktop file and parses it with LireEntreeBureau.
    QFETCH(QString, contenu);
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("mail.desktop"));
    QFile fi(f);
    QVERIFY(fi.open(QIODevice::WriteOnly));
    fi.write(contenu.toUtf8());
    fi.close();
    QString programme, dossier;
    QStringList arguments;
    QTEST(LireEntreeBureau(f, &programme, &arguments, &dossier), "ok");
    QTEST(programme, "programme");
    QTEST(arguments, "arguments");
    QTEST(dossier, "dossier");
}

// genre selects the target: the script made executable, a desktop entry that runs it, a path that
// does not exist, or the script without its execute bit.
void TstFinRuns::programmeMail_data()
{
    QTest::addColumn<QString>("genre");
    QTest::addColumn<bool>("lance");
    QTest::newRow("executable") << "exe" << true;
    QTest::newRow("desktop entry") << "desktop" << true;
    QTest::newRow("missing") << "absent" << false;
    QTest::newRow("not executable") << "texte" << false;
}

void TstFinRuns::programmeMail()
{
    QFETCH(QString, genre);
    QFETCH(bool, lance);
    QTemporaryDir dir;
    const QString marque = dir.filePath(QStringLiteral("lance.txt"));
    const QString script = dir.filePath(QStringLiteral("mailer.sh"));
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // The script writes its arguments to the marker file, so the file's existence proves the
    // launch and its content shows the arguments received.
    s.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marque).toUtf8());
    s.close();
    QString cible = script;
    if (genre == QLatin1String("exe")) {
        s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
    } else if (genre == QLatin1String("desktop")) {
        s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
        cible = dir.filePath(QStringLiteral("mail.desktop"));
        QFile d(cible);
        QVERIFY(d.open(QIODevice::WriteOnly));
        // %U is dropped from the command, so the script receives only "bureau".
        d.write(QStringLiteral("[Desktop Entry]\nType=Application\nExec=%1 bureau %U\n").arg(script).toUtf8());
    } else if (genre == QLatin1String("absent")) {
        cible = dir.filePath(QStringLiteral("parti"));
    }

    BancRuns b;
    b.app.MailAppPath = Fncts::AbsPath_f(cible, true);
    b.fen.lappApPurge = true;
    b.etat.BtnSupprMessOn = b.etat.SupprOn = true;
    Fncts::DrapMenu = false;
    Finir(b, [&] { b.runs.TimerFinSuppMess_Action(); }, true);
    if (lance) {
        // The launch may happen after the purge ends, hence the wait.
        QTRY_VERIFY(QFile::exists(marque));
        QVERIFY(b.ui.dialogs.isEmpty());
        QVERIFY(b.fen.lappApPurge);
        if (genre == QLatin1String("desktop")) {
            QFile m(marque);
            QVERIFY(m.open(QIODevice::ReadOnly));
            QCOMPARE(m.readAll().trimmed(), QByteArray("bureau"));
        }
    } else {
        // A failed launch gives one dialog whose explanation is the stored path, unticks the
        // option and beeps; the marker is then checked not to appear.
        QCOMPARE(b.ui.dialogs.size(), 1);
        QCOMPARE(b.ui.dialogs.first().message, QStringLiteral("Impossible de trouver l'application."));
        QCOMPARE(b.ui.dialogs.first().explanation, b.app.MailAppPath);
        QVERIFY(!b.fen.lappApPurge);
        QVERIFY(b.ui.beeps >= 1);
        QTest::qWait(100);
        QVERIFY(!QFile::exists(marque));
    }
    QVERIFY(b.Libre());
}

// With no answer queued, the chooser counts as cancelled and leaves the path and the option as
// they were; a chosen file is stored through AbsPath_f, copied to the field, ticks the option, and
// is resolved back to the same file by GetFitemAbsPath.
void TstFinRuns::choixProgrammeMail()
{
    BancRuns b;
    b.app.MailAppPath = QStringLiteral("ancien");
    // Cancelled: nothing changes.
    b.runs.BevButtSelLapp_Action();
    QCOMPARE(b.app.MailAppPath, QStringLiteral("ancien"));
    QVERIFY(!b.fen.lappApPurge);
    QCOMPARE(b.ui.choosers.size(), 1);
    QCOMPARE(b.ui.choosers.first().title, QStringLiteral("Sélectionner une application :"));

    // A program elsewhere is kept by its absolute path and found again.
    QTemporaryDir dir;
    const QString prog = dir.filePath(QStringLiteral("mailer"));
    QFile f(prog);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    b.ui.chooserAnswers << prog;
    b.runs.BevButtSelLapp_Action();
    QCOMPARE(b.app.MailAppPath, Fncts::AbsPath_f(prog, true));
    QCOMPARE(b.fen.lapp, b.app.MailAppPath);
    QVERIFY(b.fen.lappApPurge);
    QCOMPARE(Fncts::GetFitemAbsPath(b.app.MailAppPath, true), prog);
}

QTEST_GUILESS_MAIN(TstFinRuns)
#include "tst_finruns.moc"
