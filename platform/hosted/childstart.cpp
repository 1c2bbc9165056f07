#include "platform/hosted/childstart.h"

#include "platform/bios.h"

namespace hosted {
namespace {

bool watching = false;
bool taken = false;
uint32_t stamp = 0;

}  // namespace

void WatchChildStart() {
  watching = true;
  taken = false;
}

// The stamp stays readable after watching stops.
void StopWatchingChildStart() { watching = false; }

bool ChildStartStamp(uint32_t& ticks) {
  if (taken) ticks = stamp;
  return taken;
}

void StampChildStart() {
  if (!watching || taken) return;
  stamp = bios::TickCount();
  taken = true;
}

}  // namespace hosted
