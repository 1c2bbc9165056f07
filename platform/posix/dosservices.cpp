// The DOS services on POSIX: DOS 5's version, the programs' clock, the
// Ctrl-Break state a program sets and restores, and a host that is always a
// multitasker and schedules for us.
#include "platform/dosservices.h"

#include <sched.h>

#include "platform/hosted/hostclock.h"
#include "platform/hosted/usertick.h"

namespace dos {
namespace {

bool breakCheck = false;  // DOS starts with BREAK OFF

// A program that waits for a key waits in its polls of the keyboard, which
// sleep until the next tick or a keystroke; a busy filter loses nothing here.
void GiveTimeSliceAway() {
  sched_yield();
  hosted::ReadClockForUserTick();  // the wait may have lasted
}

}  // namespace

Version GetVersion() { return {5, 0}; }

Date GetDate() { return hosted::ClockDate(); }
Time GetTime() { return hosted::ClockTime(); }

bool GetBreakCheck() { return breakCheck; }
void SetBreakCheck(bool on) { breakCheck = on; }

uint8_t DesqViewCheck() { return 0xFF; }
uint16_t WindowsVersionQuery() { return 0; }  // a multitasker is present: the host's own

void DosIdle() { GiveTimeSliceAway(); }
void ReleaseCurrentTimeSlice() { GiveTimeSliceAway(); }
void DesqViewPause() { GiveTimeSliceAway(); }

}  // namespace dos
