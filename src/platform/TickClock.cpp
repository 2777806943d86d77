/*
 * Counts milliseconds and 1/60 s ticks from one steady timer started on first use, shifted forward
 * by TickOrigin's hour.
 */
#include "platform/TickClock.h"

#include <QElapsedTimer>

namespace platform {

namespace {
QElapsedTimer &clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

qint64 ClockMs()
{
    return clock().elapsed() + TickOrigin * 1000 / TicksPerSecond;
}

qint64 Ticks()
{
    return ClockMs() * TicksPerSecond / 1000;
}

} // namespace platform
