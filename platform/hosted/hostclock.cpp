#include "platform/hosted/hostclock.h"

#include "platform/bios.h"

namespace hosted {
namespace {

ProgramClock programClock(ReadLocalTime, MonotonicNanoseconds);

}  // namespace

dos::Date ClockDate() { return programClock.Read().date; }

dos::Time ClockTime() {
  uint64_t hundredths = programClock.Read().nanosecondOfDay / 10'000'000;
  return {uint8_t(hundredths / 360'000), uint8_t(hundredths / 6000 % 60), uint8_t(hundredths / 100 % 60),
          uint8_t(hundredths % 100)};
}

uint64_t ClockTicks() { return programClock.Read().ticks; }

uint32_t ClockTickOfDay() { return uint32_t(programClock.Read().ticks % bios::TicksPerDay); }

uint64_t NanosecondsToNextTick() { return programClock.Read().nanosecondsToNextTick; }

}  // namespace hosted
