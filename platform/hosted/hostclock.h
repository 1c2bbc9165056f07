#pragma once
// The programs' clock on a real host (see programclock.h): the backend's two
// readings of the host's clocks, and the tick arithmetic the shared services
// build on it.
#include <cstdint>

#include "platform/hosted/programclock.h"

namespace hosted {

// The backend's: the wall clock's local time now, and a monotonic clock in
// nanoseconds since some fixed point, which no change of the wall clock
// moves. The monotonic clock is read on every tick count, so it must be
// cheap.
LocalTime ReadLocalTime();
uint64_t MonotonicNanoseconds();

// Timer ticks since midnight of the day the programs' clock was first read,
// and the time until the next one; the user tick and the waits for the next
// tick count on them.
uint64_t ClockTicks();
uint64_t NanosecondsToNextTick();

// The next read of the user tick reads the clock: the program may have
// slept since the last one.
void ReadClockForUserTick();

}  // namespace hosted
