#include "tests/dos/tools/timedkeys.h"

#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"

extern "C" {
void FeedTickHandler();
extern uint16_t FeedKeys[16];
extern volatile uint16_t FeedCount, FeedNext, FeedInterval, FeedCountdown;
extern realmode::FarPointer FeedPrevious;
}

namespace timedkeys {
namespace {

// INT 08h, written with interrupts off so that no tick finds it half done.
void SetTimerVector(realmode::FarPointer handler) {
  realmode::DisableInterrupts();
  realmode::PokeWord(0, 0x08 * 4, handler.offset);
  realmode::PokeWord(0, 0x08 * 4 + 2, handler.segment);
  realmode::EnableInterrupts();
}

}  // namespace

bool Take(std::string_view value) {
  size_t colon = 0;
  while (colon < value.size() && value[colon] != ':') ++colon;
  int64_t ticks;
  if (colon == value.size() || !dostool::ParseDecimal(std::string_view(value.data(), colon), ticks) || ticks < 1 ||
      ticks > 0xFFFF) {
    return false;
  }
  FeedInterval = static_cast<uint16_t>(ticks);
  FeedCountdown = static_cast<uint16_t>(ticks);
  FeedCount = 0;
  for (size_t at = colon + 1; at < value.size(); at += 5) {
    uint32_t key;
    if (FeedCount == 16 || at + 4 > value.size() || !dostool::ParseHex(std::string_view(value.data() + at, 4), key) ||
        (at + 4 < value.size() && value[at + 4] != ',')) {
      return false;
    }
    FeedKeys[FeedCount] = static_cast<uint16_t>(key);
    FeedCount = static_cast<uint16_t>(FeedCount + 1);
  }
  return FeedCount > 0;
}

void Start() {
  FeedPrevious = {realmode::PeekWord(0, 0x08 * 4), realmode::PeekWord(0, 0x08 * 4 + 2)};
  SetTimerVector(realmode::OwnAddress(FeedTickHandler));
}

void Stop() { SetTimerVector(FeedPrevious); }

}  // namespace timedkeys
