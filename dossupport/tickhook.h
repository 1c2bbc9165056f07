#pragma once
// The user timer-tick hook: eight free-running tick counters that clients
// reset and read to measure short intervals.
#include <cstdint>

constexpr int TickCounterCount = 8;

// Counter k (1..8) as a signed 32-bit count of ticks since it was last reset;
// it wraps from the largest value to the smallest.
int32_t ReadTickCounter(int k);
void ResetTickCounter(int k);

// Start-up: all counters to 0, the hook taken, RemoveTickHook linked into
// the exit chain. RemoveTickHook gives the hook back; the counters stop.
void InstallTickHook();
void RemoveTickHook();
