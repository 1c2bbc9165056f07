#include "platform/dos.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/ticks.h"
#include "platform/windows/winconsole.h"

namespace dos {
namespace {

bool breakCheck = false;  // DOS starts with BREAK OFF

// A program that polls the keyboard waits on the console input until the
// next tick or a keystroke, so its wait costs no processor time; any other
// program only yields, so a busy filter loses nothing.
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

}  // namespace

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

bool GetBreakCheck() { return breakCheck; }
void SetBreakCheck(bool on) { breakCheck = on; }

uint8_t DesqViewCheck() { return 0xFF; }
uint16_t WindowsVersionQuery() { return 0; }  // Windows is present

void DosIdle() { GiveTimeSliceAway(); }
void ReleaseCurrentTimeSlice() { GiveTimeSliceAway(); }
void DesqViewPause() { GiveTimeSliceAway(); }

}  // namespace dos
