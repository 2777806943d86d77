// The real program's main window, with the real boxes, while a box waits
// for the beeps that announce it: a click on the purge button and keys on
// the message list reach nothing (no purge starts, the selection stays), as
// under the box itself; the box then opens, after the last beep.
#include "ScriptPop3.h"
#include "app/App.h"
#include "app/QtUiServices.h"
#include "core/FileTypes.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "runs/RunsMess.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::ScriptedServer;

namespace {

MyDialogBoxWidget *boxShowing()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<MyDialogBoxWidget *>(w))
            if (box->isVisible())
                return box;
    return nullptr;
}

QList<bool> selection(LignesMess &lignes)
{
    QList<bool> s;
    for (int r = 0; r < lignes.ListCount(); ++r)
        s << lignes.Selected(r);
    return s;
}

} // namespace

class TstBipsFenetre : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }
    MoteurRunsWinMain *moteur() const { return dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur()); }

private Q_SLOTS:
    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        m_dossier.reset();
    }

    void saisieTenueALEcart()
    {
        // Three messages listed, one of them to purge ("loterie" is a word
        // to block); a purge, were one to start, would find its server.
        const QByteArray spam = Message(QStringLiteral("Gros lot loterie"), 1);
        ScriptedServer srv;
        srv.repeatScriptForEachConnection(false);
        Ouverture(srv, "+OK 3 600");
        srv.expect("^TOP 1 \\d+$").sendRaw(ReponseTop(spam));
        srv.expect("^TOP 2 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Bonjour"), 2)));
        srv.expect("^TOP 3 \\d+$").sendRaw(ReponseTop(Message(QStringLiteral("Rendez-vous"), 3)));
        srv.expect("^QUIT$").send("+OK bye").cut();
        srv.send("+OK ready").expect("^USER u$").send("+OK").expect("^PASS secret$").send("+OK")
            .expect("^TOP 1 20$").sendRaw(ReponseTop(spam)).expect("^DELE 1$").send("+OK").expect("^QUIT$")
            .send("+OK bye").cut();
        QVERIFY(srv.listen());

        m_dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(!EcrireDossierEssai(m_dossier->path(), PrefsEssai({Compte(QStringLiteral("S"), srv.port())}, false, false))
                     .isEmpty());
        app()->initProg = false;
        app()->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier->path(), QString());
        app()->StartUp();
        QVERIFY(moteur());
        // The program's own boxes, not a recorder's.
        QVERIFY(dynamic_cast<QtUiServices *>(&platform::Ui()));

        QSignalSpy finReleve(&moteur()->Runs(), &RunsMess::FinReleve);
        QSignalSpy finPurge(&moteur()->Runs(), &RunsMess::FinPurge);
        QTRY_VERIFY_WITH_TIMEOUT(app()->initProg && Fncts::DrapMenu, 15000);
        MenuBar1::Fich_Relever()->trigger();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu && !win()->Etat.BtnReleverMessOn, 15000);
        LignesMess &lignes = win()->Liste().Lignes();
        QCOMPARE(lignes.ListCount(), 3);
        QCOMPARE(win()->Liste().NbSpam, 1);
        QPushButton *purger = win()->BevButtPurger();
        QVERIFY(purger->isVisible() && purger->isEnabled());
        const QString legende = purger->text();
        const QList<bool> avant = selection(lignes);
        QVERIFY(avant.contains(true));

        // While the box waits for its beeps: a click on the purge button and
        // keys on the list, each as the window system hands them over.
        QObject contexte;
        bool pendantAttente = false;
        QTimer::singleShot(0, &contexte, [&] {
            pendantAttente = platform::BeepsDueUntil() > 0 && !boxShowing();
            QTest::mouseClick(purger, Qt::LeftButton);
            QWidget *liste = win()->ListBoxMessages();
            QTest::keyClick(liste, Qt::Key_Up);
            QTest::keyClick(liste, Qt::Key_Home);
        });
        // The box, once it shows: what it says, then closed.
        QStringList boites;
        QTimer sonde;
        connect(&sonde, &QTimer::timeout, &contexte, [&] {
            if (MyDialogBoxWidget *box = boxShowing()) {
                boites << box->messageLabel()->text();
                box->actionButton()->click();
            }
        });
        sonde.start(10);
        Fncts::BeepNbT(3);
        const qint16 reponse = Fncts::MyDialogBox(QStringLiteral("Trois bips, puis la boîte"), QString(),
                                                  Localisation::Btn_Ok(), QString(), QString(), 1);
        QTest::qWait(300);
        sonde.stop();

        QVERIFY(pendantAttente);
        QCOMPARE(int(reponse), 1);
        QCOMPARE(boites, QStringList{QStringLiteral("Trois bips, puis la boîte")});
        // No purge started, the list as it was.
        QVERIFY(!win()->Etat.BtnSupprMessOn);
        QCOMPARE(finPurge.count(), 0);
        QCOMPARE(srv.connectionCount(), 1);
        QCOMPARE(purger->text(), legende);
        QCOMPARE(lignes.ListCount(), 3);
        QCOMPARE(selection(lignes), avant);
        QVERIFY(Fncts::DrapMenu);

        // Once the box has closed, the window takes the user's input again.
        QTest::keyClick(win()->ListBoxMessages(), Qt::Key_Up);
        QVERIFY(selection(lignes) != avant);
        QVERIFY2(srv.failures().isEmpty(), qPrintable(srv.failures().join('\n')));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstBipsFenetre test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bips_fenetre.moc"
