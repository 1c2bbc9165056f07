#pragma once
// The programs' clock on a real host, as a PC's clock runs on from its
// start: the local time is read once, at the first reading, and then only
// advanced by a monotonic clock, so that a change of the wall clock or of
// daylight saving time during a run moves no time that a program measures.
#include <cstdint>

#include "platform/dosservices.h"

namespace hosted {

// A reading of the host's wall clock, in local time.
struct LocalTime {
  dos::Date date;
  uint64_t nanosecondOfDay;  // below one day: a leap second counts as second 59
};

class ProgramClock {
 public:
  using LocalReading = LocalTime (*)();
  using MonotonicReading = uint64_t (*)();  // nanoseconds since some fixed point

  constexpr ProgramClock(LocalReading local, MonotonicReading monotonic) : local_(local), monotonic_(monotonic) {}

  struct Reading {
    dos::Date date;
    uint64_t nanosecondOfDay;
    uint64_t ticks;               // timer ticks since midnight of the first reading's date
    uint64_t nanosecondsToNextTick;
  };
  Reading Read();

 private:
  LocalReading local_;
  MonotonicReading monotonic_;
  bool started_ = false;
  int64_t startDay_ = 0;  // days since 1 January 1970
  uint64_t startNanosecondOfDay_ = 0;
  uint64_t startMonotonic_ = 0;
};

}  // namespace hosted
