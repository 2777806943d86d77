#pragma once

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace platform {

// Thrown inside a killed worker at its next wait; it unwinds the worker's
// stack (running destructors) and is swallowed by the thread itself.
struct CoopKilled {
};

// A cooperative worker: a coroutine that runs on the GUI thread and gives up
// the processor only at its waits (Sleep, Suspend). Nothing here blocks the
// event loop and nothing needs a lock.
//
//   thread.setBody([&]() -> QCoro::Task<> {
//       co_await thread.Sleep(100);
//       co_await thread.Suspend();   // until someone calls Resume()
//   });
//   thread.Run();
//
// Resume() and the end of a sleep continue the worker on a later turn of the
// event loop, never inside the caller's own stack.
class CoopThread : public QObject
{
    Q_OBJECT
public:
    enum class State { Running, Sleeping, Suspended, NotRunning };
    using Body = std::function<QCoro::Task<>()>;

    explicit CoopThread(QObject *parent = nullptr);
    ~CoopThread() override;

    void setBody(Body body);

    // Starts the body on the next turn of the event loop. Ignored unless the
    // thread is not running.
    void Run();

    // Wakes a suspended worker on the next turn of the event loop. A worker
    // that is running or sleeping is left alone.
    void Resume();

    // Ends the worker at its current or next wait. A sleeping or suspended
    // worker is woken to unwind; one that was asked to run has not started yet
    // and never starts.
    void Kill();

    State state() const { return m_state; }
    bool isRunning() const { return m_state != State::NotRunning; }

    class Awaiter
    {
    public:
        Awaiter(CoopThread *thread, State waitState, qint64 us) : m_thread(thread), m_waitState(waitState), m_us(us) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume();

    private:
        CoopThread *m_thread;
        State m_waitState;
        qint64 m_us;
    };

    // For use inside the body only.
    [[nodiscard]] Awaiter Sleep(int ms) { return Awaiter(this, State::Sleeping, qint64(ms) * 1000); }
    // A sleep to the microsecond where the kernel's timers give it (the
    // event loop's timers round it up to whole milliseconds).
    [[nodiscard]] Awaiter SleepUs(qint64 us) { return Awaiter(this, State::Sleeping, us); }
    [[nodiscard]] Awaiter Suspend() { return Awaiter(this, State::Suspended, 0); }

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<> runBody();
    void scheduleContinue(quint64 wait);
    void continueWait(quint64 wait);
    void startSleepTimer(qint64 us);
    void stopSleepTimer();
    void sleepTimerFired();

    Body m_body;
    State m_state = State::NotRunning;
    bool m_killed = false;
    bool m_startPending = false;
    bool m_destroying = false;
    quint64 m_wait = 0; // number of the wait in progress; stale wake-ups carry an older one
    std::coroutine_handle<> m_handle;
    QTimer m_sleepTimer;
    // A sleep is timed by the kernel where it can be (Linux timerfd, woken
    // through the event loop): the event loop's own timers wake up to a
    // millisecond late, which a worker pausing after every server answer
    // adds up. -1 when unavailable: m_sleepTimer then times it.
    int m_timerFd = -1;
    QSocketNotifier *m_timerFdNotifier = nullptr;
    std::optional<QCoro::Task<>> m_task;
};

} // namespace platform
