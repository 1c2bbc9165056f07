#include "platform/dos.h"

#include <windows.h>

#include <algorithm>

#include "platform/hosted/idle.h"
#include "platform/windows/ticks.h"
#include "platform/windows/winconsole.h"

namespace hosted {

// A program that polls the keyboard waits on the console input.
void GiveTimeSliceAway() {
  windows::IdleWaiter wait = windows::CurrentIdleWaiter();
  if (wait == nullptr) {
    SwitchToThread();
    return;
  }
  unsigned toNext;
  windows::MonotonicTicks(toNext);
  wait(toNext);
}

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 50}; }  // what DOS programs find in a Windows console

Date GetDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, uint8_t(now.wMonth), uint8_t(now.wDay)};
}

Time GetTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {uint8_t(now.wHour), uint8_t(now.wMinute), uint8_t(std::min<WORD>(now.wSecond, 59)),
          uint8_t(now.wMilliseconds / 10)};
}

}  // namespace dos
