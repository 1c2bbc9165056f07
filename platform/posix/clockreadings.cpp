// The host's two clocks on POSIX: the wall clock in local time, and the
// monotonic clock.
#include <time.h>

#include <algorithm>

#include "platform/hosted/hostclock.h"
#include "platform/posix/monotonic.h"

namespace hosted {

LocalTime ReadLocalTime() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  uint64_t seconds = uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
  return {{uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday)},
          seconds * 1'000'000'000u + uint64_t(now.tv_nsec)};
}

uint64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(posix::TickClock, &now);
  return uint64_t(now.tv_sec) * 1'000'000'000u + uint64_t(now.tv_nsec);
}

}  // namespace hosted
