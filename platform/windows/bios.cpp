// The BIOS on Windows: the console's window as the screen, the programs'
// clock as the timer's, the console's cursor, and the keystrokes of the
// console or of the standard input (keystrokes.h).
#include "platform/bios.h"

#include <windows.h>

#include <algorithm>

#include "platform/hosted/hostclock.h"
#include "platform/hosted/keyboardpoll.h"
#include "platform/hosted/textmode.h"
#include "platform/hosted/usertick.h"
#include "platform/windows/keystrokes.h"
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

hosted::TextMode Mode() {
  SMALL_RECT window;
  if (!windows::ConsoleWindow(window)) return hosted::TextModeOf(25, 80);  // the PC's own, without a console
  return hosted::TextModeOf(window.Bottom - window.Top + 1, window.Right - window.Left + 1);
}

}  // namespace

uint8_t ScreenColumns() { return Mode().columns; }
uint16_t VideoPageBytes() { return Mode().pageBytes; }

uint32_t TickCount() { return hosted::ClockTickOfDay(); }

void HookUserTick() { hosted::HookUserTick(); }
void UnhookUserTick() { hosted::UnhookUserTick(); }
uint32_t UserTicks() { return hosted::UserTicks(); }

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

bool KeystrokeWaiting() { return windows::KeystrokeAtHand() || hosted::PollKeyboard(); }
Keystroke ReadKeystroke() { return windows::TakeKeystroke(); }
void DiscardWaitingInput() {}  // each keystroke is read as the console has it
bool KeyboardCanDeliver() { return hosted::KeystrokeReady() || !windows::KeyboardEnded(); }
int KeyboardFailure() { return windows::KeyboardFailure(); }

}  // namespace bios
