/*
 * Exercises CoopThread, a cooperative worker whose body is a QCoro coroutine that the event loop
 * drives. Each test sets a body with setBody, starts it with Run and then acts on it with Resume,
 * Kill or destruction. It then waits with QTRY macros for a state change, the finished signal or
 * log entries that the body appends. Run and Resume only schedule work, so every check of their
 * effect has to let the event loop turn first. The tests check which of NotRunning, Running,
 * Sleeping and Suspended each call leads to, and which log entries it leaves.
 */
#include "platform/CoopThread.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::CoopThread;

class TstCoopThread : public QObject
{
    Q_OBJECT
private:
    // A sub-routine awaited by the body, to show that waits inside nested
    // coroutines suspend and kill the whole worker.
    static QCoro::Task<> nested(CoopThread &t, QStringList &log)
    {
        log << QStringLiteral("nested in");
        // Only a Resume moves past this point, so "nested out" is logged after the next Resume and
        // never when the worker is killed while waiting here.
        co_await t.Suspend();
        log << QStringLiteral("nested out");
    }

private Q_SLOTS:
    // Takes one body through a sleep, a suspension and a suspension inside nested, and checks the
    // state and the log after each step.
    void runsSleepsSuspendsAndResumesInOrder()
    {
        CoopThread t;
        QStringList log;
        int ticksDuringSleep = 0;
        // Fires every 5 ms and counts the ticks seen while the worker is Sleeping, which proves
        // the loop kept turning during the sleep.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            if (t.state() == CoopThread::State::Sleeping)
                ++ticksDuringSleep;
        });
        ticker.start(5);

        t.setBody([&]() -> QCoro::Task<> {
            log << QStringLiteral("start");
            co_await t.Sleep(100);
            log << QStringLiteral("slept");
            co_await t.Suspend();
            log << QStringLiteral("resumed");
            co_await nested(t, log);
            log << QStringLiteral("end");
        });
        // Setting a body does not start it.
        QCOMPARE(t.state(), CoopThread::State::NotRunning);
        t.Run();
        // Run only asks: the body starts on a later turn of the loop.
        QVERIFY(log.isEmpty());
        // The state is already Running even though the body has not yet executed a single line.
        QCOMPARE(t.state(), CoopThread::State::Running);

        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE(t.state(), CoopThread::State::Suspended);
        // The bound is 95 rather than 100, which leaves 5 ms of slack in the timing of the 100 ms
        // sleep.
        QVERIFY(clock.elapsed() >= 95);
        // At least once: a loaded machine (or a sanitizer build) may turn
        // the loop only a few times in those 100 ms.
        QVERIFY2(ticksDuringSleep > 0, "the event loop must keep running while the worker sleeps");
        QCOMPARE(log, QStringList({"start", "slept"}));

        // Resume continues on a later turn, never inside the caller's stack.
        t.Resume();
        QCOMPARE(log, QStringList({"start", "slept"}));
        // One Resume carries the body past "resumed" and into nested, where it suspends again, so
        // the state stays Suspended.
        QTRY_COMPARE(log, QStringList({"start", "slept", "resumed", "nested in"}));
        QCOMPARE(t.state(), CoopThread::State::Suspended);

        // The spy is created before the Resume that lets the body end, so the single emission is
        // caught.
        QSignalSpy finished(&t, &CoopThread::finished);
        t.Resume();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(t.state(), CoopThread::State::NotRunning);
        // "nested out" before "end" shows that nested returned normally to the body once resumed.
        QCOMPARE(log, QStringList({"start", "slept", "resumed", "nested in", "nested out", "end"}));
    }

    // A Resume only answers a suspension: it must not cut a 150 ms sleep short, so nothing is
    // logged after 50 ms and "woke" appears only once the sleep ends.
    void resumeLeavesASleepingWorkerAlone()
    {
        CoopThread t;
        QStringList log;
        t.setBody([&]() -> QCoro::Task<> {
            co_await t.Sleep(150);
            log << QStringLiteral("woke");
        });
        t.Run();
        QTRY_COMPARE(t.state(), CoopThread::State::Sleeping);
        t.Resume();
        QTest::qWait(50);
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, QStringList({"woke"}));
    }

    void kill_data()
    {
        QTest::addColumn<int>("where"); // 0 sleeping, 1 suspended, 2 suspended in a nested routine, 3 before start
        QTest::newRow("while sleeping") << 0;
        QTest::newRow("while suspended") << 1;
        QTest::newRow("suspended in a nested routine") << 2;
        QTest::newRow("asked to run, not started") << 3;
    }

    // Kills the worker at the point chosen by the row, then checks that it ended without passing
    // its wait and that its frame was destroyed, and finally reuses the same object.
    void kill()
    {
        QFETCH(int, where);
        CoopThread t;
        QStringList log;
        bool unwound = false;
        t.setBody([&]() -> QCoro::Task<> {
            // Guard lives in the coroutine frame, so its destructor runs only when that frame is
            // destroyed; unwound therefore tells whether Kill tore down the suspended stack rather
            // than just abandoning it.
            struct Guard {
                bool &flag;
                ~Guard() { flag = true; }
            } guard{unwound};
            log << QStringLiteral("start");
            if (where == 0)
                co_await t.Sleep(60000);
            else if (where == 1)
                co_await t.Suspend();
            else
                co_await nested(t, log);
            log << QStringLiteral("after the wait");
        });
        QSignalSpy finished(&t, &CoopThread::finished);
        t.Run();
        // Kill lands before the body's first turn, so the body must never start; the state goes
        // straight back to NotRunning.
        if (where == 3) {
            t.Kill();
            QTest::qWait(20);
            QVERIFY(log.isEmpty());
            QCOMPARE(t.state(), CoopThread::State::NotRunning);
            return;
        }
        // Either state is accepted, since row 0 sleeps while rows 1 and 2 suspend.
        QTRY_VERIFY(t.state() == CoopThread::State::Sleeping || t.state() == CoopThread::State::Suspended);
        t.Kill();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(t.state(), CoopThread::State::NotRunning);
        QVERIFY2(unwound, "a killed worker's stack must unwind");
        QVERIFY(!log.contains(QStringLiteral("after the wait")));
        // For row 2 the nested routine must not continue past its own Suspend either.
        QVERIFY(!log.contains(QStringLiteral("nested out")));

        // A killed thread can run again.
        log.clear();
        where = 1;
        // The body captures where by reference, so this second Run takes the plain Suspend branch;
        // after the Resume, finished has fired twice in total.
        t.Run();
        QTRY_COMPARE(t.state(), CoopThread::State::Suspended);
        t.Resume();
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(log.last(), QStringLiteral("after the wait"));
    }

    // A Kill issued by the body itself does not stop it at once: "b" is still logged, the body
    // ends at its next wait, so "c" never appears and finished fires once.
    void killFromInsideStopsAtTheNextWait()
    {
        CoopThread t;
        QStringList log;
        t.setBody([&]() -> QCoro::Task<> {
            log << QStringLiteral("a");
            t.Kill();
            log << QStringLiteral("b");
            co_await t.Sleep(10);
            log << QStringLiteral("c");
        });
        QSignalSpy finished(&t, &CoopThread::finished);
        t.Run();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(log, QStringList({"a", "b"}));
    }

    void staleWakeUpsAreIgnored()
    {
        // Two Resumes for one suspension must not skip the next wait.
        CoopThread t;
        QStringList log;
        t.setBody([&]() -> QCoro::Task<> {
            co_await t.Suspend();
            log << QStringLiteral("first");
            co_await t.Suspend();
            log << QStringLiteral("second");
        });
        t.Run();
        QTRY_COMPARE(t.state(), CoopThread::State::Suspended);
        // Both Resumes arrive before the body runs again; the second must be dropped, not kept for
        // the following Suspend.
        t.Resume();
        t.Resume();
        QTRY_COMPARE(log, QStringList({"first"}));
        // Gives a wrongly kept wake-up 30 ms to release the second Suspend.
        QTest::qWait(30);
        QCOMPARE(log, QStringList({"first"}));
        QCOMPARE(t.state(), CoopThread::State::Suspended);
        t.Resume();
        QTRY_COMPARE(log, QStringList({"first", "second"}));
    }

    // The rows cover zero, under a millisecond, whole milliseconds and over a second, in both
    // units; us = -1 selects Sleep(ms).
    void sleepsEndNoSoonerThanAskedAndZeroYields_data()
    {
        // A sleep in milliseconds, or (µs >= 0) one in microseconds.
        QTest::addColumn<int>("ms");
        QTest::addColumn<qint64>("us");
        QTest::newRow("0: a yield") << 0 << qint64(-1);
        QTest::newRow("1 ms") << 1 << qint64(-1);
        QTest::newRow("30 ms, three times") << 30 << qint64(-1);
        QTest::newRow("more than a second") << 1100 << qint64(-1);
        QTest::newRow("0 µs: a yield") << 0 << qint64(0);
        QTest::newRow("below a millisecond") << 0 << qint64(300);
        QTest::newRow("a part of a millisecond beyond whole ones") << 0 << qint64(58400);
        QTest::newRow("more than a second in µs") << 0 << qint64(1000001);
    }

    void sleepsEndNoSoonerThanAskedAndZeroYields()
    {
        // Whatever times it, a sleep ends no sooner than asked, lets the
        // event loop run meanwhile, and the next sleep starts afresh.
        QFETCH(int, ms);
        QFETCH(qint64, us);
        // The lower bound in nanoseconds: 58400 µs gives 58 400 000 ns, 30 ms gives 30 000 000 ns,
        // and a zero row gives 0.
        const qint64 attenduNs = us >= 0 ? us * 1000 : qint64(ms) * 1000000;
        CoopThread t;
        QList<qint64> durees;
        int autres = 0;
        bool pendant = false;
        t.setBody([&]() -> QCoro::Task<> {
            // Three sleeps in a row check that each is timed on its own and does not reuse time
            // left over from the previous one.
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer c;
                c.start();
                pendant = true;
                // A zero-delay timer queued just before each sleep counts in autres only while
                // pendant is still true, that is, during the sleep, so even a zero sleep must let
                // queued events run.
                QTimer::singleShot(0, [&] {
                    if (pendant)
                        ++autres;
                });
                if (us >= 0)
                    co_await t.SleepUs(us);
                else
                    co_await t.Sleep(ms);
                pendant = false;
                durees << c.nsecsElapsed();
            }
        });
        QSignalSpy finished(&t, &CoopThread::finished);
        t.Run();
        // A 10 s timeout, because the longest rows sleep three times for over a second.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(durees.size(), 3);
        for (qint64 d : durees)
            QVERIFY2(d >= attenduNs, qPrintable(QString::number(d)));
        // Exactly one queued event per sleep must have run during it.
        QCOMPARE(autres, 3);
    }

    // Destroying the CoopThread while its body is suspended must destroy the coroutine frame and
    // so run Guard's destructor.
    void destroyingASuspendedThreadUnwindsIt()
    {
        bool unwound = false;
        {
            CoopThread t;
            t.setBody([&]() -> QCoro::Task<> {
                struct Guard {
                    bool &flag;
                    ~Guard() { flag = true; }
                } guard{unwound};
                co_await t.Suspend();
            });
            t.Run();
            QTRY_COMPARE(t.state(), CoopThread::State::Suspended);
        }
        // The scope has ended, so t was destroyed while still Suspended.
        QVERIFY(unwound);
    }
};

QTEST_GUILESS_MAIN(TstCoopThread)
#include "tst_coopthread.moc"
