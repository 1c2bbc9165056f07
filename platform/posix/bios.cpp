#include "platform/bios.h"

#include <time.h>

#include <algorithm>

#include "platform/posix/terminal.h"

namespace bios {
namespace {

constexpr long long NanosecondsPerDay = 86'400'000'000'000LL;
uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

uint32_t TicksOf(unsigned long long nanoseconds) {
  return uint32_t((unsigned __int128)nanoseconds * TicksPerDay / NanosecondsPerDay);
}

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
  long long sinceMidnight =
      (local.tm_hour * 3600LL + local.tm_min * 60LL + std::min(local.tm_sec, 59)) * 1'000'000'000LL + now.tv_nsec;
  return std::min(TicksOf((unsigned long long)sinceMidnight), TicksPerDay - 1);
}

uint32_t TimerTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return TicksOf((unsigned long long)now.tv_sec * 1'000'000'000ULL + (unsigned long long)now.tv_nsec);
}

uint16_t CursorShape() { return cursorShape; }

void SetCursorShape(uint16_t shape) {
  cursorShape = shape;
  posix::SetCursorVisible(((shape >> 8) & 0x20) == 0);
}

void SpeakerOff() {}  // a terminal has no speaker left sounding

}  // namespace bios
