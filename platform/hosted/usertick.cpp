// A host has no timer interrupt to take: the user tick counts the ticks of
// the programs' clock while it is hooked.
#include "platform/bios.h"
#include "platform/hosted/clock.h"

namespace bios {
namespace {

bool hooked = false;
uint32_t stoppedAt = 0;

}  // namespace

void HookUserTick() { hooked = true; }

void UnhookUserTick() {
  if (hooked) stoppedAt = uint32_t(hosted::ClockTicks());
  hooked = false;
}

uint32_t UserTicks() { return hooked ? uint32_t(hosted::ClockTicks()) : stoppedAt; }

}  // namespace bios
