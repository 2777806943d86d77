#pragma once
#include <QtGlobal>

namespace platform {

// Ticks of 1/60 s from one monotonic clock, never from the wall clock, so a
// change of the system time neither stalls nor fires a time-out.
//
// The count starts far from zero (one hour's worth of ticks at the first call)
// so that "last time something happened" values initialised to 0 are always
// long past: a rate limit lets its first request through right after start-up.
qint64 Ticks();

// Milliseconds on the same clock, for finer waits.
qint64 ClockMs();

constexpr qint64 TicksPerSecond = 60;
constexpr qint64 TickOrigin = 3600 * TicksPerSecond;

} // namespace platform
