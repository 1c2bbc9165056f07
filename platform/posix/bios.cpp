#include "platform/bios.h"

#include <time.h>

#include <algorithm>

#include "platform/posix/terminal.h"
#include "platform/posix/ticks.h"

namespace bios {
namespace {

uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

}  // namespace

uint8_t ScreenColumns() {
  int rows, columns;
  if (!posix::TerminalSize(rows, columns)) return 80;
  return uint8_t(std::min(columns, 255));
}

uint16_t VideoPageBytes() {
  int rows = 25, columns = 80;
  posix::TerminalSize(rows, columns);
  columns = std::min(columns, 255);
  int modeRows = rows <= 25 ? 25 : rows <= 43 ? 43 : 50;
  int bytes = modeRows * columns * 2;
  return uint16_t((bytes + 255) / 256 * 256);  // the BIOS rounds the page to 256 bytes
}

uint32_t TickCount() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  uint64_t sinceMidnight = uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
  return uint32_t(posix::TickInDay(sinceMidnight * 1'000'000'000u + uint64_t(now.tv_nsec)));
}

uint32_t TimerTicks() {
  timespec now;
  posix::ReadTickClock(now);
  return uint32_t(posix::MonotonicTicks(now));
}

uint16_t CursorShape() { return cursorShape; }

void SetCursorShape(uint16_t shape) {
  cursorShape = shape;
  posix::SetCursorVisible(((shape >> 8) & 0x20) == 0);
}

void SpeakerOff() {}  // a terminal has no speaker left sounding

}  // namespace bios
