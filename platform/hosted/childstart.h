#pragma once
// The start stamp of a child on a real host (process.h's WatchChildStart,
// StopWatchingChildStart and ChildStartStamp), which knows the moment it has
// started the child: the backend's LoadAndExecute calls StampChildStart then.
#include <cstdint>

namespace hosted {

void WatchChildStart();
void StopWatchingChildStart();
bool ChildStartStamp(uint32_t& ticks);

void StampChildStart();

}  // namespace hosted
