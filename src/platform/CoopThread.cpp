#include "platform/CoopThread.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace platform {

CoopThread::CoopThread(QObject *parent) : QObject(parent)
{
    m_sleepTimer.setSingleShot(true);
    // The pauses are the user's throttle between server commands: a coarse
    // timer would stretch each one by up to 5 %.
    m_sleepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sleepTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Sleeping)
            continueWait(m_wait);
    });
#ifdef Q_OS_LINUX
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_timerFdNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_timerFdNotifier, &QSocketNotifier::activated, this, &CoopThread::sleepTimerFired);
    }
#endif
}

CoopThread::~CoopThread()
{
    m_destroying = true;
    m_startPending = false;
    if (m_handle) {
        // Unwind the suspended worker now, while this object still exists.
        m_killed = true;
        auto handle = std::exchange(m_handle, {});
        handle.resume();
    }
    if (m_timerFd >= 0) {
        delete m_timerFdNotifier;
        ::close(m_timerFd);
    }
}

void CoopThread::startSleepTimer(qint64 us)
{
#ifdef Q_OS_LINUX
    // A sleep of 0 only yields: the next pass of the event loop, as a timer
    // of 0 gives it (a kernel timer of 0 would never fire).
    if (m_timerFd >= 0 && us > 0) {
        stopSleepTimer();
        itimerspec quand{};
        quand.it_value.tv_sec = time_t(us / 1000000);
        quand.it_value.tv_nsec = long(us % 1000000) * 1000L;
        if (::timerfd_settime(m_timerFd, 0, &quand, nullptr) == 0)
            return;
    }
#endif
    // Whole milliseconds, rounded up: never shorter than asked.
    m_sleepTimer.start(int(std::clamp<qint64>((us + 999) / 1000, 0, std::numeric_limits<int>::max())));
}

void CoopThread::stopSleepTimer()
{
    m_sleepTimer.stop();
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        const itimerspec arret{};
        ::timerfd_settime(m_timerFd, 0, &arret, nullptr);
        // An expiry not read yet belongs to the sleep that ended.
        quint64 n = 0;
        while (::read(m_timerFd, &n, sizeof n) > 0) {
        }
    }
#endif
}

void CoopThread::sleepTimerFired()
{
#ifdef Q_OS_LINUX
    // Only an expiry read now ends the sleep: one read meanwhile belonged to
    // a sleep that has already ended.
    quint64 n = 0;
    if (::read(m_timerFd, &n, sizeof n) != qint64(sizeof n) || n == 0)
        return;
#endif
    if (m_state == State::Sleeping)
        continueWait(m_wait);
}

void CoopThread::setBody(Body body)
{
    m_body = std::move(body);
}

void CoopThread::Run()
{
    if (m_state != State::NotRunning || !m_body)
        return;
    m_state = State::Running;
    m_killed = false;
    m_startPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_startPending)
                return;
            m_startPending = false;
            m_task.emplace(runBody());
        },
        Qt::QueuedConnection);
}

QCoro::Task<> CoopThread::runBody()
{
    try {
        co_await m_body();
    } catch (const CoopKilled &) {
    }
    m_state = State::NotRunning;
    m_killed = false;
    if (!m_destroying)
        Q_EMIT finished();
}

void CoopThread::Resume()
{
    if (m_state == State::Suspended && m_handle)
        scheduleContinue(m_wait);
}

void CoopThread::Kill()
{
    if (m_startPending) {
        // Asked to run but not started: it never starts.
        m_startPending = false;
        m_state = State::NotRunning;
        return;
    }
    if (m_state == State::NotRunning)
        return;
    m_killed = true;
    if (m_handle) {
        stopSleepTimer();
        scheduleContinue(m_wait);
    }
}

void CoopThread::scheduleContinue(quint64 wait)
{
    QMetaObject::invokeMethod(this, [this, wait] { continueWait(wait); }, Qt::QueuedConnection);
}

void CoopThread::continueWait(quint64 wait)
{
    if (wait != m_wait || !m_handle)
        return; // a wake-up meant for a wait that has already ended
    stopSleepTimer();
    m_state = State::Running;
    auto handle = std::exchange(m_handle, {});
    handle.resume();
}

bool CoopThread::Awaiter::await_ready() const noexcept
{
    // A worker killed while running stops at its very next wait.
    return m_thread->m_killed;
}

void CoopThread::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    CoopThread *t = m_thread;
    ++t->m_wait;
    t->m_handle = handle;
    t->m_state = m_waitState;
    if (m_waitState == State::Sleeping)
        t->startSleepTimer(m_us);
}

void CoopThread::Awaiter::await_resume()
{
    m_thread->m_state = State::Running;
    if (m_thread->m_killed)
        throw CoopKilled{};
}

} // namespace platform
