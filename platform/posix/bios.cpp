#include "platform/bios.h"

#include "platform/hosted/window.h"
#include "platform/posix/terminal.h"

namespace bios {
namespace {

uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

}  // namespace

uint16_t CursorShape() { return cursorShape; }

void SetCursorShape(uint16_t shape) {
  cursorShape = shape;
  posix::SetCursorVisible(((shape >> 8) & 0x20) == 0);
}

void SpeakerOff() {}  // a terminal has no speaker left sounding

}  // namespace bios

namespace hosted {

bool WindowSize(int& rows, int& columns) { return posix::TerminalSize(rows, columns); }

}  // namespace hosted
