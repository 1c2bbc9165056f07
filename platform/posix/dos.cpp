#include "platform/dos.h"

#include <sched.h>
#include <time.h>

#include <algorithm>

#include "platform/hosted/idle.h"
#include "platform/posix/terminal.h"
#include "platform/posix/ticks.h"

namespace {

tm LocalNow(long& nanoseconds) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  nanoseconds = now.tv_nsec;
  return local;
}

}  // namespace

namespace hosted {

void GiveTimeSliceAway() {
  posix::IdleWaiter wait = posix::CurrentIdleWaiter();
  if (wait == nullptr) {
    sched_yield();
    return;
  }
  timespec now;
  posix::ReadTickClock(now);
  // A little past the boundary, so that the coarse clock has moved too.
  wait((long long)(posix::NanosecondsToNextTick(now) + posix::TickClockResolution()));
}

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 0}; }

Date GetDate() {
  long ns;
  tm local = LocalNow(ns);
  return {uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday)};
}

Time GetTime() {
  long ns;
  tm local = LocalNow(ns);
  return {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(std::min(local.tm_sec, 59)),
          uint8_t(ns / 10'000'000)};
}

}  // namespace dos
