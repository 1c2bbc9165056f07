#pragma once
// The programs' clock on a real host: one ProgramClock (programclock.h) over
// the backend's two readings of the host's clocks, which the DOS date and
// time, the BIOS tick count, the user tick and the keyboard's waits all
// read.
#include <cstdint>

#include "platform/dosservices.h"
#include "platform/hosted/programclock.h"

namespace hosted {

// The backend's: the wall clock's local time now, and a monotonic clock in
// nanoseconds since some fixed point, which no change of the wall clock
// moves. The monotonic clock is read on every tick count, so it must be
// cheap.
LocalTime ReadLocalTime();
uint64_t MonotonicNanoseconds();

// The date and the time of day now, as DOS tells them.
dos::Date ClockDate();
dos::Time ClockTime();

// Timer ticks since midnight of the day the programs' clock was first read,
// the tick of the day now, and the time until the next tick.
uint64_t ClockTicks();
uint32_t ClockTickOfDay();
uint64_t NanosecondsToNextTick();

}  // namespace hosted
