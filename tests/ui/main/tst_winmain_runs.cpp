// The runs driven from the real main window: its Retrieve button fills the
// list from a real POP3 server, and its Purge button deletes on the server
// exactly the message marked red, with its history record.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "support/DovecotFixture.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/WinMain.h"
#include "ui/pop3/WinSocket.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::DovecotFixture;

namespace {

QByteArray Simple(int n)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\r\nDate: Fri, 14 Jun 2024 10:%2:00 +0000\r\nFrom: Expediteur "
                          "%1 <e%1@ici.test>\r\nTo: moi@ici.test\r\nSubject: Message %1\r\n\r\nCorps du message "
                          "%1.\r\n")
        .arg(n)
        .arg(n, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

class TstWinMainRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        QVERIFY(m_portable.isValid());
        QVERIFY(QDir(m_portable.path()).mkdir(QStringLiteral("SordanePrefs")));
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
    }

    void releverPuisPurgerDepuisLaFenetre()
    {
        if (!DovecotFixture::available())
            QSKIP("Dovecot cannot run here");
        DovecotFixture dovecot;
        dovecot.addUser(QStringLiteral("ann"), QStringLiteral("secret"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(dovecot.addMessage(QStringLiteral("ann"), Simple(n)));

        platform::UiRecorder ui;
        m_app.ValSlidPause = 1;
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_portable.path(), QString());
        WinMain *win = WinMain::Instance();

        // The program's own runs are installed, and their session is the
        // one the session window stands for.
        auto *moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        QVERIFY(moteur);
        QTRY_VERIFY(Fncts::DrapMenu); // the end of start-up has run
        QCOMPARE(win->BevButtRelever()->text(), QStringLiteral("Relever"));

        FicheCpte c;
        c.UserCpte = QStringLiteral("ANN");
        c.UserEmail = QStringLiteral("moi@ici.test");
        c.UserNameIn = QStringLiteral("ann");
        c.UserPassIn = QStringLiteral("secret");
        c.PopServer = dovecot.host();
        c.PortEmail = dovecot.pop3Port();
        win->Comptes = {c};
        win->Liste().VerifDest = false;

        // The "✆" toggle down: the session window shows while a session is
        // open, where it stood; a reset leaves the new one hidden, at the
        // same place.
        win->BevButtConnect()->SetValue(true);
        WinSocket::Instance()->RePosFenetr(false, true);
        const QPoint place = WinSocket::Instance()->geometry().topLeft();
        QList<QPoint> placesMontree;
        QTimer guet;
        connect(&guet, &QTimer::timeout, [&placesMontree] {
            if (WinSocket::Exists() && WinSocket::Instance()->isVisible())
                placesMontree << WinSocket::Instance()->geometry().topLeft();
        });
        guet.start(5);

        QSignalSpy finReleve(&moteur->Runs(), &RunsMess::FinReleve);
        win->BevButtRelever()->click();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnReleverMessOn);
        guet.stop();
        QVERIFY(!placesMontree.isEmpty());
        QCOMPARE(placesMontree.first(), place);
        QVERIFY(!WinSocket::Instance()->isVisible());
        QCOMPARE(WinSocket::Instance()->geometry().topLeft(), place);
        QCOMPARE(win->Liste().Lignes().ListCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(win->Liste().Lignes().Cell(r, ColObjet), QStringLiteral("Message %1").arg(r + 1));
        QCOMPARE(win->Comptes.at(0).NbMessage, 3);
        QCOMPARE(win->BevButtRelever()->text(), QStringLiteral("Relever"));
        // The session ended with a session-window reset over the program's session.
        QVERIFY(WinSocket::Exists());
        QCOMPARE(WinSocket::Instance()->Session(), &moteur->Session());

        // The second message marked red, then the Purge button.
        win->Liste().Lignes().SetSelection({1});
        win->Liste().RevertMessages(1, QStringLiteral("spam"));
        QCOMPARE(win->Liste().NbSpam, 1);
        win->AppliquerBoutons();
        QVERIFY(win->BevButtPurger()->isEnabled());
        m_app.HistMessSupp.clear();
        QSignalSpy finPurge(&moteur->Runs(), &RunsMess::FinPurge);
        win->BevButtPurger()->click();
        QVERIFY(finPurge.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win->Etat.BtnSupprMessOn);

        const QList<QByteArray> restent = dovecot.messages(QStringLiteral("ann"));
        QCOMPARE(restent.size(), 2);
        QVERIFY(restent.at(0).contains("Subject: Message 1"));
        QVERIFY(restent.at(1).contains("Subject: Message 3"));
        QVERIFY(m_app.HistMessSupp.contains(QStringLiteral("Message 2")));
        QVERIFY(!m_app.HistMessSupp.contains(QStringLiteral("Message 1")));
        QVERIFY(!m_app.HistMessSupp.contains(QStringLiteral("Message 3")));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
    }

private:
    AppState m_app;
    QTemporaryDir m_portable;
};

QTEST_MAIN(TstWinMainRuns)

#include "tst_winmain_runs.moc"
