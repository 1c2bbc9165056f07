// The DOS date and time and the BIOS tick count on a real host: one clock,
// read from the host once and run on by its monotonic clock.
#include "platform/hosted/hostclock.h"

#include "platform/bios.h"
#include "platform/dosservices.h"

namespace {

hosted::ProgramClock programClock(hosted::ReadLocalTime, hosted::MonotonicNanoseconds);

}  // namespace

namespace hosted {

uint64_t ClockTicks() { return programClock.Read().ticks; }

uint64_t NanosecondsToNextTick() { return programClock.Read().nanosecondsToNextTick; }

}  // namespace hosted

namespace dos {

Date GetDate() { return programClock.Read().date; }

Time GetTime() {
  uint64_t hundredths = programClock.Read().nanosecondOfDay / 10'000'000;
  return {uint8_t(hundredths / 360'000), uint8_t(hundredths / 6000 % 60), uint8_t(hundredths / 100 % 60),
          uint8_t(hundredths % 100)};
}

}  // namespace dos

namespace bios {

uint32_t TickCount() { return uint32_t(programClock.Read().ticks % TicksPerDay); }

}  // namespace bios
