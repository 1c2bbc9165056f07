#pragma once
// The backend's: the host's clocks as the PC's timer ticks.
#include <cstdint>

namespace hosted {

// Timer ticks (one per 86400/1573040 s) of a monotonic clock since some
// fixed point: a change of the wall clock never moves it.
uint64_t MonotonicTicks();

// The next read of the user tick reads the clock: the program may have
// slept since the last one.
void ReadClockForUserTick();

}  // namespace hosted
