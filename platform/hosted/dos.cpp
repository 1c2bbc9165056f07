// The DOS services that every real host stands in for alike: the Ctrl-Break
// state a program sets and restores, and the multitasker a host always is.
#include "platform/dosservices.h"
#include "platform/hosted/hostclock.h"
#include "platform/hosted/idle.h"

namespace dos {
namespace {

bool breakCheck = false;  // DOS starts with BREAK OFF

void GiveTimeSliceAway() {
  hosted::GiveTimeSliceAway();
  hosted::ReadClockForUserTick();  // the wait may have lasted
}

}  // namespace

bool GetBreakCheck() { return breakCheck; }
void SetBreakCheck(bool on) { breakCheck = on; }

uint8_t DesqViewCheck() { return 0xFF; }
uint16_t WindowsVersionQuery() { return 0; }  // a multitasker is present: the host's own

void DosIdle() { GiveTimeSliceAway(); }
void ReleaseCurrentTimeSlice() { GiveTimeSliceAway(); }
void DesqViewPause() { GiveTimeSliceAway(); }

}  // namespace dos
