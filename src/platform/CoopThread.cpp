#include "platform/CoopThread.h"

#include <QMetaObject>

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
        m_sleepTimer.stop();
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
    m_sleepTimer.stop();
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
        t->m_sleepTimer.start(qMax(0, m_ms));
}

void CoopThread::Awaiter::await_resume()
{
    m_thread->m_state = State::Running;
    if (m_thread->m_killed)
        throw CoopKilled{};
}

} // namespace platform
