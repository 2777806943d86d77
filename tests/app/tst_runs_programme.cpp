// The runs through the real program, in process, against the scripted
// server: an answer the server never finishes (silent after part of it,
// dripping a byte at a time, a line without end) is given up and reported
// as a time-out, with its question in a retrieval asked from the menu and
// its status in an automatic one; a purge whose records cannot reach the
// history file asks before it deletes anything when the user asked for it,
// and deletes nothing when it is automatic.
#include "ScriptPop3.h"
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/WinMain.h"
#include "util/Localisation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::ScriptedServer;

namespace {

const QString NomHist = QStringLiteral("Historic Removed Mess.txt");

// Answers as the recorder does, and notes the main window's status line at
// each beep: a status the next step replaces at once is seen there.
class UiStatus : public platform::UiRecorder
{
public:
    void Beep() override
    {
        platform::UiRecorder::Beep();
        if (WinMain::Exists())
            statusAuBip << WinMain::Instance()->Infos()->text();
    }
    QStringList statusAuBip;
};

} // namespace

class TstRunsProgramme : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }
    MoteurRunsWinMain *moteur() const { return dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur()); }

    // A run of the program on a preferences folder of its own with these
    // accounts, "loterie" a word to block, the history file replaced by a
    // folder when asked, an automatic retrieval and purge at start-up when
    // asked.
    void demarrer(const QList<FicheCpte> &comptes, bool automatique, bool histBloque)
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        const QString dossierPrefs = EcrireDossierEssai(m_dossier->path(), PrefsEssai(comptes, automatique, automatique));
        QVERIFY(!dossierPrefs.isEmpty());
        const QDir prefs(dossierPrefs);
        // A folder where the history file should be: even root cannot
        // write a file there (a mode 0000 file would not stop root).
        if (histBloque)
            QVERIFY(QDir().mkpath(prefs.filePath(NomHist)));
        app()->initProg = false;
        app()->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier->path(), QString());
        app()->StartUp();
        QVERIFY(moteur());
    }

    // Every text the status label shows from now on.
    void espionnerInfos()
    {
        m_infos.clear();
        m_espion = std::make_unique<QTimer>();
        connect(m_espion.get(), &QTimer::timeout, this, [this] {
            const QString t = win()->Infos()->text();
            if (m_infos.isEmpty() || m_infos.last() != t)
                m_infos << t;
        });
        m_espion->start(1);
    }

private Q_SLOTS:
    void cleanup()
    {
        m_espion.reset();
        if (WinMain::Exists())
            delete WinMain::Instance();
        m_dossier.reset();
    }

    // The first account's server leaves the answer to TOP 2 unfinished; the
    // second account's answers. The wait is given up as a time-out: asked
    // from the menu, the question, then the next account ("Continuer") or
    // none ("Arrêter"); automatic, its status and beep, and the next account.
    void reponseAbandonnee_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("automatique");
        QTest::addColumn<int>("reponse"); // 1 "Continuer", 2 "Arrêter"
        QTest::newRow("silent after part of the answer") << "muet" << false << 1;
        QTest::newRow("a byte at a time") << "goutte" << false << 1;
        QTest::newRow("a line without end") << "sansFin" << false << 1;
        QTest::newRow("silent, Arrêter") << "muet" << false << 2;
        QTest::newRow("silent, automatic retrieval") << "muet" << true << 0;
    }
    void reponseAbandonnee()
    {
        QFETCH(QString, cas);
        QFETCH(bool, automatique);
        QFETCH(int, reponse);
        ScriptedServer lent;
        Ouverture(lent, "+OK 4 800");
        lent.expect("^TOP 1 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Premier"), 1))).expect("^TOP 2 \\d+$");
        lent.sendRaw("+OK\r\nSubject: Second\r\nFrom: e@ailleurs.test\r\n");
        if (cas == QLatin1String("goutte")) {
            // Well within the session's 5 s each time, never a line, and
            // longer than the bound, which ends it.
            for (int i = 0; i < 60; ++i)
                lent.delay(300).sendRaw("x");
        } else if (cas == QLatin1String("sansFin")) {
            lent.sendRaw(QByteArray(10 * 1024 * 1024, 'x'));
        }
        lent.silence();
        QVERIFY(lent.listen());
        ScriptedServer autre;
        Ouverture(autre, "+OK 1 200");
        autre.expect("^TOP 1 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Autre"), 9))).expect("^QUIT$")
            .send("+OK bye").cut();
        QVERIFY(autre.listen());

        UiStatus ui;
        ui.defaultAnswer = qint16(reponse);
        // The program's own bound (5 s of silence): a shorter one would make
        // the server that answers look silent on a busy machine.
        demarrer({Compte(QStringLiteral("LENT"), lent.port()), Compte(QStringLiteral("AUTRE"), autre.port())},
                 automatique, false);
        QSignalSpy fin(&moteur()->Runs(), &RunsMess::FinReleve);
        espionnerInfos();
        if (!automatique) {
            QTRY_VERIFY_WITH_TIMEOUT(app()->initProg && Fncts::DrapMenu, 15000);
            QVERIFY(MenuBar1::Fich_Relever()->isEnabled());
            MenuBar1::Fich_Relever()->trigger();
        }
        QVERIFY(fin.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu, 15000);

        // Told, as of a time-out on that account: its status with one beep,
        // then the status of the connection gone.
        QCOMPARE(ui.statusAuBip.count(QStringLiteral("Erreur -23016 sur LENT")), 1);
        QVERIFY2(m_infos.contains(QStringLiteral("Déconnecté de LENT")), qPrintable(m_infos.join('|')));
        if (automatique) {
            QVERIFY(ui.dialogs.isEmpty());
        } else {
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.first().message, QStringLiteral("Message d'erreur du serveur sur le compte “LENT”. "
                                                                "Souhaitez-vous continuer ou arrêter ?"));
            QCOMPARE(ui.dialogs.first().explanation, QStringLiteral("Code erreur -23016 : Timeout Error"));
            QCOMPARE(ui.dialogs.first().action, QStringLiteral("Continuer"));
            QCOMPARE(ui.dialogs.first().cancel, QStringLiteral("Arrêter"));
        }
        // The first message stays listed; the connection given up gets no
        // further command and is not opened again.
        QCOMPARE(win()->Comptes.at(0).NbMessage, 1);
        QVERIFY(!lent.received().contains(QStringLiteral("QUIT")));
        QCOMPARE(lent.connectionCount(), 1);
        const bool suite = reponse != 2;
        QCOMPARE(win()->Liste().Lignes().ListCount(), suite ? 2 : 1);
        QCOMPARE(autre.connectionCount(), suite ? 1 : 0);
        if (!suite)
            QVERIFY(m_infos.contains(Localisation::Txt_Releve_a_ete_annule()));
        QVERIFY2(lent.failures().isEmpty() && autre.failures().isEmpty(),
                 qPrintable((lent.failures() + autre.failures()).join('\n')));
    }

    // The history file cannot be written (a folder stands in its place): the
    // purge asked for from the menu asks first, and deletes only on
    // "Continuer"; the automatic one deletes nothing and says so.
    void purgeSansHistorique_data()
    {
        QTest::addColumn<bool>("automatique");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("efface");
        QTest::newRow("asked, Annuler") << false << 2 << false;
        QTest::newRow("asked, box closed") << false << 0 << false;
        QTest::newRow("asked, Continuer") << false << 1 << true;
        QTest::newRow("automatic") << true << 0 << false;
    }
    void purgeSansHistorique()
    {
        QFETCH(bool, automatique);
        QFETCH(int, reponse);
        QFETCH(bool, efface);
        const QByteArray spam = Message(QStringLiteral("Gros lot loterie"), 1);
        const QByteArray bon = Message(QStringLiteral("Bonjour"), 2);
        ScriptedServer srv;
        srv.repeatScriptForEachConnection(false);
        Ouverture(srv, "+OK 2 400");
        srv.expect("^TOP 1 \\d+$").sendRaw(ReponseTop(spam)).expect("^TOP 2 \\d+$").sendRaw(ReponseTop(bon))
            .expect("^QUIT$").send("+OK bye").cut();
        // The purge, when it goes on: checked again, deleted, committed.
        srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS secret$").send("+OK")
            .expect("^TOP 1 20$").sendRaw(ReponseTop(spam)).expect("^DELE 1$").send("+OK").expect("^QUIT$")
            .send("+OK bye").cut();
        QVERIFY(srv.listen());

        UiStatus ui;
        ui.dialogAnswers = {qint16(reponse)};
        demarrer({Compte(QStringLiteral("S"), srv.port())}, automatique, true);
        QSignalSpy finReleve(&moteur()->Runs(), &RunsMess::FinReleve);
        QSignalSpy finPurge(&moteur()->Runs(), &RunsMess::FinPurge);
        espionnerInfos();
        if (!automatique) {
            QTRY_VERIFY_WITH_TIMEOUT(app()->initProg && Fncts::DrapMenu, 15000);
            MenuBar1::Fich_Relever()->trigger();
        }
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu, 15000);
        QCOMPARE(win()->Liste().Lignes().ListCount(), 2);
        QCOMPARE(win()->Liste().NbSpam, 1);
        const int boitesAvant = ui.dialogs.size();
        if (!automatique) {
            QVERIFY(MenuBar1::Fich_Purger()->isEnabled());
            MenuBar1::Fich_Purger()->trigger();
            if (efface)
                QVERIFY(finPurge.wait(60000));
            QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu && !win()->Etat.BtnSupprMessOn, 15000);
        }

        const QString question = QStringLiteral(
            "L'historique des messages supprimés ne peut pas être écrit sur le disque : les messages effacés n'y "
            "laisseraient aucune trace. Voulez-vous quand même effacer les messages ?");
        if (automatique) {
            // Said once, on the status line, with the beeps of the
            // automatic mode's alerts; no box.
            QCOMPARE(ui.dialogs.size(), 0);
            QTRY_COMPARE(ui.statusAuBip.count(Localisation::Txt_PurgeAutoSansHist()), 3);
            QCOMPARE(win()->Infos()->text(), Localisation::Txt_PurgeAutoSansHist());
            QTRY_COMPARE(m_infos.count(Localisation::Txt_PurgeAutoSansHist()), 1);
            QCOMPARE(finPurge.count(), 0);
        } else {
            QCOMPARE(ui.dialogs.size(), boitesAvant + 1);
            const platform::MessageDialogRequest &boite = ui.dialogs.last();
            QCOMPARE(boite.message, question);
            QCOMPARE(boite.explanation, QStringLiteral("Fichier : ")
                                            + QDir(m_dossier->filePath(QStringLiteral("SordanePrefs"))).filePath(NomHist));
            QCOMPARE(boite.action, QStringLiteral("Continuer"));
            QCOMPARE(boite.cancel, QStringLiteral("Annuler"));
        }
        if (efface) {
            QVERIFY(srv.received().contains(QStringLiteral("DELE 1")));
            QTRY_VERIFY(srv.received().contains(QStringLiteral("QUIT")));
            // The history that could not be read at start is put aside, not
            // replaced, and the purge's record is written in a new file.
            const QDir prefs(m_dossier->filePath(QStringLiteral("SordanePrefs")));
            QTRY_VERIFY(QFileInfo(prefs.filePath(NomHist)).isFile());
            QCOMPARE(prefs.entryList({QStringLiteral("* (illisible).*")}, QDir::Dirs | QDir::Files).size(), 1);
            QVERIFY(!ui.plainMessages.contains(
                QStringLiteral("Error ! Please contact the authors.\nHistSauver, problem while writing file!")));
        } else {
            // No session for the purge: nothing was deleted, and the list is
            // as the retrieval left it.
            QTest::qWait(300);
            QVERIFY(!srv.received().contains(QStringLiteral("DELE 1")));
            QCOMPARE(srv.connectionCount(), 1);
            QCOMPARE(win()->Liste().Lignes().ListCount(), 2);
            QCOMPARE(win()->Liste().NbSpam, 1);
        }
        QVERIFY(!win()->Etat.BtnSupprMessOn);
        QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<QTimer> m_espion;
    QStringList m_infos;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstRunsProgramme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_runs_programme.moc"
