#pragma once
// The PC's timer tick on the host's clocks: 1573040 ticks a day, so a tick
// lasts 86400 / 1573040 s, which is 1080000000000 / 19663 ns.
#include <time.h>

#include <cstdint>

#include "platform/bios.h"

namespace posix {

constexpr uint64_t TickNumerator = 19663;              // ticks ...
constexpr uint64_t TickDenominator = 1'080'000'000'000;  // ... per this many ns

// The clock the ticks are counted on: the coarse monotonic clock, which is
// much finer than a tick and far cheaper to read, since filters read it
// once a line.
#ifdef CLOCK_MONOTONIC_COARSE
constexpr clockid_t TickClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t TickClock = CLOCK_MONOTONIC;
#endif

inline void ReadTickClock(timespec& now) { clock_gettime(TickClock, &now); }

inline uint64_t TickClockResolution() {
  timespec resolution{};
  clock_getres(TickClock, &resolution);
  return uint64_t(resolution.tv_sec) * 1'000'000'000u + uint64_t(resolution.tv_nsec);
}

// The tick of the day a time of day falls in (ns below one day).
inline uint64_t TickInDay(uint64_t nanosecondsInDay) { return nanosecondsInDay * TickNumerator / TickDenominator; }

inline uint64_t NanosecondsInDay(const timespec& t) {
  return uint64_t(t.tv_sec) % 86400u * 1'000'000'000u + uint64_t(t.tv_nsec);
}

// Ticks of the monotonic clock since it started.
inline uint64_t MonotonicTicks(const timespec& t) {
  return uint64_t(t.tv_sec) / 86400u * bios::TicksPerDay + TickInDay(NanosecondsInDay(t));
}

// The time from t to the start of the next tick.
inline uint64_t NanosecondsToNextTick(const timespec& t) {
  uint64_t now = NanosecondsInDay(t);
  uint64_t next = ((TickInDay(now) + 1) * TickDenominator + TickNumerator - 1) / TickNumerator;
  return next - now;
}

}  // namespace posix
