// The DOS services on Windows: the version DOS programs find in a Windows
// console, the programs' clock, the Ctrl-Break state a program sets and
// restores, and Windows as the multitasker, which schedules for us.
#include "platform/dosservices.h"

#include <windows.h>

#include "platform/hosted/hostclock.h"
#include "platform/hosted/usertick.h"

namespace dos {
namespace {

bool breakCheck = false;  // DOS starts with BREAK OFF

// A program that waits for a key waits in its polls of the keyboard, which
// sleep until the next tick or a keystroke; a busy filter loses nothing here.
void GiveTimeSliceAway() {
  SwitchToThread();
  hosted::ReadClockForUserTick();  // the wait may have lasted
}

}  // namespace

Version GetVersion() { return {5, 50}; }

Date GetDate() { return hosted::ClockDate(); }
Time GetTime() { return hosted::ClockTime(); }

bool GetBreakCheck() { return breakCheck; }
void SetBreakCheck(bool on) { breakCheck = on; }

uint8_t DesqViewCheck() { return 0xFF; }
uint16_t WindowsVersionQuery() { return 0; }  // Windows is present

void DosIdle() { GiveTimeSliceAway(); }
void ReleaseCurrentTimeSlice() { GiveTimeSliceAway(); }
void DesqViewPause() { GiveTimeSliceAway(); }

}  // namespace dos
