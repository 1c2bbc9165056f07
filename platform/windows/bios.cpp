#include "platform/bios.h"

#include <windows.h>

#include <algorithm>

#include "platform/hosted/window.h"
#include "platform/windows/winconsole.h"

namespace bios {
namespace {

constexpr uint16_t HiddenBit = 0x2000;  // bit 5 of the start line
bool shapeKnown = false;
uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

// The lines of a character cell the shape's lines are counted in: 8 on a
// colour adapter, 14 for a shape that reaches below line 7 (monochrome).
int CellLines(int end) { return end >= 8 ? 14 : 8; }

// The console's cursor as a shape word: its size in percent of the cell
// becomes the lines at the bottom of an 8-line cell.
uint16_t ShapeOf(const CONSOLE_CURSOR_INFO& info) {
  int lines = std::clamp(int((info.dwSize * 8 + 50) / 100), 1, 8);
  uint16_t shape = uint16_t((8 - lines) << 8 | 7);
  return info.bVisible ? shape : uint16_t(shape | HiddenBit);
}

}  // namespace

uint16_t CursorShape() {
  CONSOLE_CURSOR_INFO info;
  if (!shapeKnown && windows::GetCursor(info)) cursorShape = ShapeOf(info);
  shapeKnown = true;
  return cursorShape;
}

void SetCursorShape(uint16_t shape) {
  shapeKnown = true;
  cursorShape = shape;
  int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
  CONSOLE_CURSOR_INFO info;
  info.bVisible = (shape & HiddenBit) == 0;
  // A start below the end wraps round the cell: the PC shows two parts, the
  // console a full block.
  int lines = start <= end ? end - start + 1 : CellLines(end);
  info.dwSize = DWORD(std::clamp(lines * 100 / CellLines(end), 1, 100));
  windows::SetCursor(info);
}

void SpeakerOff() {}  // Windows leaves no speaker sounding

}  // namespace bios

namespace hosted {

bool WindowSize(int& rows, int& columns) {
  SMALL_RECT window;
  if (!windows::ConsoleWindow(window)) return false;
  rows = window.Bottom - window.Top + 1;
  columns = window.Right - window.Left + 1;
  return true;
}

}  // namespace hosted
