#include "platform/bios.h"

#include <time.h>

#include <algorithm>

#include "platform/hosted/clock.h"
#include "platform/hosted/window.h"
#include "platform/posix/terminal.h"
#include "platform/posix/ticks.h"

namespace bios {
namespace {

uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

}  // namespace

uint32_t TickCount() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  uint64_t sinceMidnight = uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
  return uint32_t(posix::TickInDay(sinceMidnight * 1'000'000'000u + uint64_t(now.tv_nsec)));
}


uint16_t CursorShape() { return cursorShape; }

void SetCursorShape(uint16_t shape) {
  cursorShape = shape;
  posix::SetCursorVisible(((shape >> 8) & 0x20) == 0);
}

void SpeakerOff() {}  // a terminal has no speaker left sounding

}  // namespace bios

namespace hosted {

uint64_t MonotonicTicks() {
  timespec now;
  posix::ReadTickClock(now);
  return posix::MonotonicTicks(now);
}

bool WindowSize(int& rows, int& columns) { return posix::TerminalSize(rows, columns); }

}  // namespace hosted
