// The session window: how it is built, its close guard, its keys, docking.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "platform/Pop3Client.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/LabBlockUI.h"
#include "ui/pop3/WinSocket.h"

#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

namespace {

class EnvMinimal : public EnvSession
{
public:
    FicheCpte Compte(int) const override { return {}; }
    void SetNbMessage(int, int) override {}
    platform::CoopThread &ThreadRelMess() override { return rel; }
    platform::CoopThread &ThreadSuppMess() override { return supp; }
    void PosterRequete(qint16, const QString &) override {}
    void AffInfos(const QString &) override {}
    QCoro::Task<> JouerSon(const QString &nom) override
    {
        sons << nom;
        co_return;
    }
    platform::CoopThread rel, supp;
    QStringList sons;
};

void key(QWidget *w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QVERIFY(press.isAccepted());
}

} // namespace

class TstWinSocket : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builtHiddenWithAFreshClient();
    void closeGuard();
    void keys();
    void docking();

private:
    AppState *m_app = nullptr;
    EnvMinimal *m_env = nullptr;
    EtatSession m_etat;
    SessionPop3 *m_session = nullptr;
    QWidget *m_principale = nullptr;
    int m_armed = 0;
};

void TstWinSocket::init()
{
    m_app = new AppState;
    m_env = new EnvMinimal;
    m_etat = EtatSession();
    m_session = new SessionPop3(*m_env, m_etat, *m_app);
    m_principale = new QWidget;
    m_principale->setGeometry(10, 40, 400, 300);
    WinSocket::SetSession(m_session);
    WinSocket::SetFenetrePrincipale(m_principale);
    m_armed = 0;
    Fenetres::SetArmerQuit([this] { ++m_armed; });
    Fncts::ArretUrg = false;
}

void TstWinSocket::cleanup()
{
    if (WinSocket::Exists()) {
        m_app->ResetSocket = true;
        Fenetres::Close(WinSocket::Instance());
        QTRY_VERIFY(!WinSocket::Exists());
    }
    delete m_principale;
    delete m_session;
    delete m_env;
    delete m_app;
    Fenetres::SetArmerQuit({});
}

void TstWinSocket::builtHiddenWithAFreshClient()
{
    platform::Pop3Client *avant = m_session->TCPSocketPop3();
    m_session->CodeErrNo = 5;
    WinSocket *w = WinSocket::Instance();
    QCOMPARE(WinSocket::Instance(), w);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->size(), QSize(64, 64));
    QCOMPARE(w->minimumSize(), QSize(64, 64));
    QCOMPARE(w->maximumSize(), QSize(64, 64));
    QCOMPARE(w->windowTitle(), QStringLiteral("✆"));
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(w->CanvasConnect()->geometry(), QRect(7, 9, 50, 50));
    // The overlay label, both elements, never shown.
    QVERIFY(w->LabBlockUI(0) && w->LabBlockUI(1) && !w->LabBlockUI(2));
    QCOMPARE(w->LabBlockUI(0)->geometry(), QRect(0, 0, 16, 16));
    QVERIFY(w->LabBlockUI(0)->isHidden() && w->LabBlockUI(1)->isHidden());
    QCOMPARE(w->parentWidget(), m_principale);
    QVERIFY(w->TCPSocketPop3() != avant);
    QCOMPARE(m_session->CodeErrNo, 0);
}

void TstWinSocket::closeGuard()
{
    platform::UiRecorder ui;
    QPointer<WinSocket> w = WinSocket::Instance();
    // Neither a reset nor the quit: refused, the quit timer armed, and since
    // the program did not ask to quit, an internal report first.
    QVERIFY(!Fenetres::Close(w));
    QVERIFY(w);
    QCOMPARE(m_armed, 1);
    QCOMPARE(ui.plainMessages.size(), 1);
    QVERIFY(ui.plainMessages.first().startsWith(QLatin1String("Error ! Please contact the authors.")));

    // The socket reset: closed without a word, a new hidden one in its place.
    m_app->ResetSocket = true;
    platform::Pop3Client *ancien = w->TCPSocketPop3();
    QVERIFY(Fenetres::Close(w));
    m_app->ResetSocket = false;
    QTRY_VERIFY(!w);
    QCOMPARE(ui.plainMessages.size(), 1);
    WinSocket *neuve = WinSocket::Instance();
    QVERIFY(!neuve->isVisible());
    QVERIFY(neuve->TCPSocketPop3() != ancien);

    // Once the quit is under way, it closes.
    m_app->DrapOkQuit = true;
    QPointer<WinSocket> n = neuve;
    QVERIFY(Fenetres::Close(neuve));
    QTRY_VERIFY(!n);
    QCOMPARE(m_armed, 1);

    // The window manager's close: the window offers no close box.
    m_app->DrapOkQuit = false;
    WinSocket *w3 = WinSocket::Instance();
    const int bips = ui.beeps;
    QVERIFY(!w3->close());
    QCOMPARE(ui.beeps, bips + 1);
}

void TstWinSocket::keys()
{
    WinSocket *w = WinSocket::Instance();
    // No run: Esc does nothing and goes no further, like every other key.
    key(w, Qt::Key_Escape);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(m_env->sons.isEmpty());
    m_etat.BtnReleverMessOn = true;
    // The retrieval worker, waiting for an answer.
    bool reveille = false;
    m_env->rel.setBody([&]() -> QCoro::Task<> {
        co_await m_env->rel.Suspend();
        reveille = true;
    });
    m_env->rel.Run();
    QTRY_COMPARE(m_env->rel.state(), platform::CoopThread::State::Suspended);
    key(w, Qt::Key_Tab);
    key(w, Qt::Key_Return);
    key(w, Qt::Key_A);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!reveille);
    key(w, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QCOMPARE(m_env->sons, QStringList{"Zoum"});
    // The stop ends by waking the worker, after its pause: waited for here,
    // so that it is not left half-way when the test ends.
    QTRY_VERIFY(reveille);
    m_env->rel.Kill();
}

void TstWinSocket::docking()
{
    WinSocket *w = WinSocket::Instance();
    w->RePosFenetr(false, true);
    // Right edges aligned, 26 pixels below the main window.
    QCOMPARE(w->geometry().topLeft(), QPoint(10 + 400 - 64, 40 + 300 + 26));
    m_principale->setGeometry(30, 50, 400, 300);
    w->RePosFenetr(true, false);
    QCOMPARE(w->geometry().topLeft(), QPoint(30 + 400 - 64, 50 + 300 + 26));
    // The memory outlives the window.
    QCOMPARE(WinSocket::Memoire().DecL, qint16(400 - 64));
}

QTEST_MAIN(TstWinSocket)
#include "tst_winsocket.moc"
