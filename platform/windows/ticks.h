#pragma once
// The PC's timer tick on Windows' clocks: 1573040 ticks a day, so one lasts
// 86400 / 1573040 s, which is 1080 / 19663 s.
#include <windows.h>

#include <cstdint>

namespace windows {

constexpr uint64_t TickNumerator = 19663;  // ticks ...
constexpr uint64_t TickDenominator = 1080;  // ... per this many seconds

// Ticks of the performance counter since the machine started, and the
// milliseconds from now to the next tick (at least 1).
inline uint64_t MonotonicTicks(unsigned& millisecondsToNext) {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  unsigned __int128 scaled = (unsigned __int128)uint64_t(count.QuadPart) * TickNumerator;
  uint64_t per = uint64_t(frequency.QuadPart) * TickDenominator;
  uint64_t ticks = uint64_t(scaled / per);
  uint64_t left = uint64_t(per - uint64_t(scaled % per));  // counts of the counter, times the numerator
  millisecondsToNext = unsigned(left * 1000 / (uint64_t(frequency.QuadPart) * TickNumerator)) + 1;
  return ticks;
}

}  // namespace windows
