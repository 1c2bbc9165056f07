/*
 * Lets the first empty poll of a tick return at once and makes a repeat sleep, remembering the
 * tick between calls.
 */
#include "platform/hosted/keyboardpoll.h"

#include "platform/hosted/hostclock.h"

namespace hosted {
namespace {

bool emptyPollSeen = false;
uint64_t emptyPollTick = 0;

}  // namespace

bool PollKeyboard() {
  if (!KeystrokeReady()) {
    uint64_t tick = ClockTicks();
    if (!emptyPollSeen || tick != emptyPollTick) {
      emptyPollSeen = true;
      emptyPollTick = tick;
      return false;
    }
    AwaitKeystroke(NanosecondsToNextTick());
    if (!KeystrokeReady()) {
      // The sleep may have crossed into a new tick; keeping the old one would let the next empty
      // poll skip its sleep.
      emptyPollTick = ClockTicks();
      return false;
    }
  }
  emptyPollSeen = false;
  return true;
}

}  // namespace hosted
