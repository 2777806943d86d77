// Pauses, beeps and the rate-limited sounds.
#include "util/Fncts.h"

#include "platform/CoopThread.h"
#include "platform/Sound.h"
#include "platform/SoundPlayer.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace Fncts {

namespace {

constexpr qint64 TicksBetweenBeeps = 10;

qint64 msForTicks(qint64 ticks)
{
    return (ticks * 1000 + platform::TicksPerSecond - 1) / platform::TicksPerSecond;
}

// The one stamp of the program's sounds.
LimiteSon g_limite;

// The next of `restants` beeps of the series `serie`, at the tick `a`; the
// ones after it follow, each 10 ticks after the one before.
void BipSuivant(quint64 serie, qint16 restants, qint64 a)
{
    const qint64 reste = qMax<qint64>(1, a - platform::Ticks());
    QTimer::singleShot(std::chrono::milliseconds(msForTicks(reste)), QCoreApplication::instance(),
                       [serie, restants, a] {
                           // A timer may end a little early: the clock decides.
                           const qint64 now = platform::Ticks();
                           if (now < a) {
                               BipSuivant(serie, restants, a);
                               return;
                           }
                           // The services are asked at the time of each beep.
                           platform::Ui().Beep();
                           if (restants > 1) {
                               // A late beep moves the ones after it on.
                               platform::NoteBeepsLate(serie, now + (restants - 1) * TicksBetweenBeeps);
                               BipSuivant(serie, qint16(restants - 1), now + TicksBetweenBeeps);
                           }
                           platform::NoteBeepSounded(serie);
                       });
}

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
    if (n == 1)
        return;
    if (!QCoreApplication::instance()) {
        // No event loop to time the others: they sound at once.
        for (qint16 i = 1; i < n; ++i)
            platform::Ui().Beep();
        return;
    }
    // The others from timers, so that the event loop goes on between them;
    // a box asked for meanwhile waits for the last (platform::UiServices).
    const qint64 now = platform::Ticks();
    const quint64 serie = platform::NoteBeepsDue(n - 1, now + (n - 1) * TicksBetweenBeeps);
    BipSuivant(serie, qint16(n - 1), now + TicksBetweenBeeps);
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
