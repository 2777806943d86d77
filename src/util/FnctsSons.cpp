// Pauses, beeps and the rate-limited sounds.
#include "util/Fncts.h"

#include "platform/CoopThread.h"
#include "platform/Sound.h"
#include "platform/SoundPlayer.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <thread>

namespace Fncts {

namespace {

constexpr qint64 TicksBetweenBeeps = 10;

qint64 msForTicks(qint64 ticks)
{
    return (ticks * 1000 + platform::TicksPerSecond - 1) / platform::TicksPerSecond;
}

// The one stamp of the program's sounds.
LimiteSon g_limite;

} // namespace

QCoro::Task<> Pause(quint16 ticks)
{
    const qint64 end = platform::Ticks() + ticks;
    // Wait on a timer, then check the tick clock itself: a timer may fire a
    // little early, the clock decides.
    for (qint64 now = platform::Ticks(); now < end; now = platform::Ticks())
        co_await QCoro::sleepFor(std::chrono::milliseconds(qMax<qint64>(1, msForTicks(end - now))));
}

QCoro::Task<> Pause(platform::CoopThread &thread, quint16 ticks)
{
    const qint64 end = platform::Ticks() + ticks;
    for (qint64 now = platform::Ticks(); now < end; now = platform::Ticks())
        co_await thread.Sleep(int(qMax<qint64>(1, msForTicks(end - now))));
}

void BeepNbT(qint16 n)
{
    if (n <= 0)
        return;
    platform::Ui().Beep();
    for (qint16 i = 1; i < n; ++i) {
        // A plain sleep, not the event loop: a beep left to a timer would
        // sound over the box that follows, and a nested loop would run
        // handlers in the middle of the caller's error path. The clock
        // decides, as a sleep may end a little early.
        const qint64 end = platform::Ticks() + TicksBetweenBeeps;
        for (qint64 now = platform::Ticks(); now < end; now = platform::Ticks())
            std::this_thread::sleep_for(std::chrono::milliseconds(msForTicks(end - now)));
        platform::Ui().Beep();
    }
}

QCoro::Task<> PlayT(platform::Sound *sound, bool waitEnd)
{
    if (!sound)
        co_return;
    if (!g_limite.Accepte(platform::Ticks()))
        co_return; // dropped: nothing played, nothing queued, the stamp stays
    // Mark the start at once, so that a request made while this one waits is
    // measured against it too; with a wait the stamp moves to the end below.
    g_limite.Marquer(platform::Ticks());
    const quint64 ticket = platform::SoundPlayer::instance().Play(*sound);
    if (waitEnd) {
        co_await platform::SoundPlayer::instance().WaitEnd(ticket);
        g_limite.Marquer(platform::Ticks());
    }
}

} // namespace Fncts
