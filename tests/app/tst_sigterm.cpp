#include "app/SigTermWatcher.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {
volatile sig_atomic_t g_ancienVu = 0;
extern "C" void ancienGestionnaire(int) { g_ancienVu = 1; }
} // namespace

class TstSigTerm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The request arrives on the event loop, not inside the signal handler.
    void sigtermBecomesQuitRequest()
    {
        SigTermWatcher w;
        QVERIFY(w.isActive());
        QSignalSpy spy(&w, &SigTermWatcher::quitRequested);
        QCOMPARE(::raise(SIGTERM), 0);
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait(20000));
        QCOMPARE(spy.count(), 1);

        // Signals that come before the loop turns make one request.
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        QVERIFY(spy.wait(20000));
        QTest::qWait(50);
        QCOMPARE(spy.count(), 2);
    }

    void oneWatcherAtATime()
    {
        SigTermWatcher a;
        SigTermWatcher b;
        QVERIFY(a.isActive());
        QVERIFY(!b.isActive());
    }

    void formerHandlerPutBack()
    {
        std::signal(SIGTERM, ancienGestionnaire);
        {
            SigTermWatcher w;
            QVERIFY(w.isActive());
        }
        g_ancienVu = 0;
        ::raise(SIGTERM);
        QCOMPARE(int(g_ancienVu), 1);
        std::signal(SIGTERM, SIG_DFL);

        // And a new watcher can be made afterwards.
        SigTermWatcher w2;
        QVERIFY(w2.isActive());
    }
};

QTEST_GUILESS_MAIN(TstSigTerm)
#include "tst_sigterm.moc"
