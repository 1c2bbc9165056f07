#include "platform/dos.h"

#include <windows.h>

#include "platform/hosted/clock.h"
#include "platform/hosted/idle.h"
#include "platform/windows/winconsole.h"

namespace hosted {

// A program that polls the keyboard waits on the console input.
void GiveTimeSliceAway() {
  windows::IdleWaiter wait = windows::CurrentIdleWaiter();
  if (wait == nullptr) {
    SwitchToThread();
    return;
  }
  wait(DWORD(hosted::NanosecondsToNextTick() / 1'000'000 + 1));
}

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 50}; }  // what DOS programs find in a Windows console

}  // namespace dos
