#pragma once
// Keys typed while other programs run, for CAPTURE /K and KEYFEED /T: every
// `ticks` timer ticks, when the BIOS keyboard buffer is empty, the next key
// of the list goes into it, as if typed then (feedhook.S, on INT 08h).
#include <string_view>

namespace timedkeys {

// Takes "ticks:key,key,..." (ticks in decimal, 1 to 65535; up to 16 keys,
// each four hex digits as KEYFEED takes them); false when it is not that.
bool Take(std::string_view value);

// Hooks the timer tick to type the keys taken, and gives it back.
void Start();
void Stop();

}  // namespace timedkeys
