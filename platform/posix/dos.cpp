#include "platform/dos.h"

#include <sched.h>

#include "platform/hosted/clock.h"
#include "platform/hosted/idle.h"
#include "platform/posix/monotonic.h"
#include "platform/posix/terminal.h"

namespace hosted {

void GiveTimeSliceAway() {
  posix::IdleWaiter wait = posix::CurrentIdleWaiter();
  if (wait == nullptr) {
    sched_yield();
    return;
  }
  // A little past the boundary, so that the coarse clock has moved too.
  wait((long long)(hosted::NanosecondsToNextTick() + posix::TickClockResolution()));
}

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 0}; }

}  // namespace dos
