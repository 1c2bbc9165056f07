#include "platform/hosted/usertick.h"

#include "platform/hosted/hostclock.h"

namespace hosted {
namespace {

// Reading the clock costs more than a filter spends on a short line, and
// filters read the count once a line (the idle call): the clock is read on
// every 32nd read of the count only, and on the first one after the program
// gave the processor away, which may have slept. In between, the count
// stands where the clock stood at its last read.
constexpr int ReadsPerClockRead = 32;

bool hooked = false;
uint32_t count = 0;
int readsUntilClock = 0;

}  // namespace

void HookUserTick() {
  hooked = true;
  readsUntilClock = 0;
}

void UnhookUserTick() {
  if (hooked) count = uint32_t(ClockTicks());
  hooked = false;
}

uint32_t UserTicks() {
  if (hooked && --readsUntilClock <= 0) {
    readsUntilClock = ReadsPerClockRead;
    count = uint32_t(ClockTicks());
  }
  return count;
}

void ReadClockForUserTick() { readsUntilClock = 0; }

}  // namespace hosted
