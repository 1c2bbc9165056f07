#include "dossupport/tickhook.h"

#include "platform/bios.h"
#include "platform/core/runtime.h"

// Each counter is the distance of the user tick's count from where the
// counter was last reset, which advances exactly as a counter incremented
// at every tick would.
namespace {

uint32_t base[TickCounterCount];
ExitProcedure savedExitProc = nullptr;

}  // namespace

int32_t ReadTickCounter(int k) { return int32_t(bios::UserTicks() - base[k - 1]); }

void ResetTickCounter(int k) { base[k - 1] = bios::UserTicks(); }

void InstallTickHook() {
  bios::HookUserTick();
  for (int k = 1; k <= TickCounterCount; ++k) ResetTickCounter(k);
  savedExitProc = ExitProc;
  ExitProc = RemoveTickHook;
}

void RemoveTickHook() {
  bios::UnhookUserTick();
  ExitProc = savedExitProc;
}
