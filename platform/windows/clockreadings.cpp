// The host's two clocks on Windows: the local time, and the performance
// counter.
#include <windows.h>

#include <algorithm>

#include "platform/hosted/hostclock.h"

namespace hosted {

LocalTime ReadLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  uint64_t milliseconds =
      ((uint64_t(now.wHour) * 60 + now.wMinute) * 60 + std::min<WORD>(now.wSecond, 59)) * 1000 + now.wMilliseconds;
  return {{now.wYear, uint8_t(now.wMonth), uint8_t(now.wDay)}, milliseconds * 1'000'000};
}

uint64_t MonotonicNanoseconds() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  uint64_t perSecond = uint64_t(frequency.QuadPart), counted = uint64_t(count.QuadPart);
  return counted / perSecond * 1'000'000'000u + counted % perSecond * 1'000'000'000u / perSecond;
}

}  // namespace hosted
