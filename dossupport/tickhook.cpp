#include "dossupport/tickhook.h"

#include "platform/bios.h"
#include "platform/runtime.h"

// The host has no timer interrupt to hook; each counter is the distance of
// the host's monotonic tick count from where the counter was last reset,
// which advances exactly as a counter incremented once per tick would.
namespace {

uint32_t base[TickCounterCount];
bool installed = false;
uint32_t removedAt = 0;  // the tick count at which the counters stopped
ExitProcedure savedExitProc = nullptr;

uint32_t Now() { return installed ? bios::TimerTicks() : removedAt; }

}  // namespace

int32_t ReadTickCounter(int k) { return int32_t(Now() - base[k - 1]); }

void ResetTickCounter(int k) { base[k - 1] = Now(); }

void InstallTickHook() {
  installed = true;
  for (int k = 1; k <= TickCounterCount; ++k) ResetTickCounter(k);
  savedExitProc = ExitProc;
  ExitProc = RemoveTickHook;
}

void RemoveTickHook() {
  if (installed) removedAt = bios::TimerTicks();
  installed = false;
  ExitProc = savedExitProc;
}

bool TickHookInstalled() { return installed; }
