#pragma once
// The user tick (INT 1Ch) on a real host, which has no timer interrupt to
// take: while it is hooked, it counts the ticks of the programs' clock
// (hostclock.h).
#include <cstdint>

namespace hosted {

void HookUserTick();
void UnhookUserTick();
uint32_t UserTicks();

// The next read of the user tick reads the clock: the program may have
// slept since the last one.
void ReadClockForUserTick();

}  // namespace hosted
