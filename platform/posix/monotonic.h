#pragma once
// The monotonic clock the POSIX backend counts the programs' time on: the
// coarse one where there is one, much finer than a tick and far cheaper to
// read, since filters count ticks once a line.
#include <time.h>

#include <cstdint>

namespace posix {

#ifdef CLOCK_MONOTONIC_COARSE
constexpr clockid_t TickClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t TickClock = CLOCK_MONOTONIC;
#endif

// How far the clock may lag behind: a wait for the next tick lasts this much
// longer, so that by its end the clock has moved too.
inline uint64_t TickClockResolution() {
  timespec resolution{};
  clock_getres(TickClock, &resolution);
  return uint64_t(resolution.tv_sec) * 1'000'000'000u + uint64_t(resolution.tv_nsec);
}

}  // namespace posix
