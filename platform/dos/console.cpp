// The console through the video BIOS (INT 10h), in a window of the screen:
// text goes where the BIOS cursor is, in the colours found under the cursor
// at the first use, and scrolls within the window.
#include "platform/console.h"

#include "platform/bios.h"
#include "platform/dos/handlers.h"
#include "platform/dos/vectors.h"
#include "platform/doscrt/realmode.h"

namespace console {
namespace {

constexpr uint16_t BiosData = 0x40;
constexpr uint8_t Bell = 7, Backspace = 8, LineFeed = 10, CarriageReturn = 13;

// Screen positions from 0, as the BIOS counts them.
struct Position {
  uint8_t column, row;
};
struct Window {
  Position topLeft, bottomRight;
};

bool started = false;
Window window;
uint8_t attribute = 0x07;
realmode::FarPointer breakKeyPrevious;

uint8_t Page() { return realmode::PeekByte(BiosData, 0x62); }
uint8_t Columns() { return realmode::PeekByte(BiosData, 0x4A); }
// The EGA and later keep the last row's number; the CGA and MDA have 25.
uint8_t Rows() {
  const uint8_t lastRow = realmode::PeekByte(BiosData, 0x84);
  return lastRow == 0 ? 25 : uint8_t(lastRow + 1);
}

realmode::Registers Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  realmode::Registers registers;
  registers.ax = ax;
  registers.bx = bx;
  registers.cx = cx;
  registers.dx = dx;
  realmode::Interrupt(0x10, registers);
  return registers;
}

Position Cursor() {
  const realmode::Registers registers = Video(0x0300, uint16_t(Page() << 8));
  return {uint8_t(registers.dx), uint8_t(registers.dx >> 8)};
}

void MoveCursor(Position at) { Video(0x0200, uint16_t(Page() << 8), 0, uint16_t(at.row << 8 | at.column)); }

// Function 06h: up by lines, or cleared with 0, in the console's colours.
void Scroll(uint8_t lines, Window area) {
  Video(uint16_t(0x0600 | lines), uint16_t(attribute << 8), uint16_t(area.topLeft.row << 8 | area.topLeft.column),
        uint16_t(area.bottomRight.row << 8 | area.bottomRight.column));
}

void Start() {
  if (started) return;
  started = true;
  window = {{0, 0}, {uint8_t(Columns() - 1), uint8_t(Rows() - 1)}};
  attribute = uint8_t(Video(0x0800, uint16_t(Page() << 8)).ax >> 8);
}

void NextLine(Position& at) {
  if (at.row < window.bottomRight.row) {
    ++at.row;
  } else {
    Scroll(1, window);
  }
}

}  // namespace

void Write(std::string_view bytes) {
  Start();
  Position at = Cursor();
  for (char c : bytes) {
    switch (uint8_t(c)) {
      case Bell: Video(0x0E00 | Bell, uint16_t(Page() << 8)); break;
      case Backspace:
        if (at.column > window.topLeft.column) --at.column;
        break;
      case LineFeed: NextLine(at); break;
      case CarriageReturn: at.column = window.topLeft.column; break;
      default:
        MoveCursor(at);
        Video(uint16_t(0x0900 | uint8_t(c)), uint16_t(Page() << 8 | attribute), 1);
        if (++at.column > window.bottomRight.column) {
          at.column = window.topLeft.column;
          NextLine(at);
        }
    }
  }
  MoveCursor(at);
}

void ClearScreen() {
  Start();
  Scroll(0, window);
  MoveCursor(window.topLeft);
}

void GotoXY(int column, int row) {
  Start();
  const int x = window.topLeft.column + column - 1;
  const int y = window.topLeft.row + row - 1;
  if (column < 1 || row < 1 || x > window.bottomRight.column || y > window.bottomRight.row) return;
  MoveCursor({uint8_t(x), uint8_t(y)});
}

void ClearToEndOfLine() {
  Start();
  const Position at = Cursor();
  Scroll(0, {at, {window.bottomRight.column, at.row}});
}

void SetWindow(int left, int top, int right, int bottom) {
  Start();
  if (left < 1 || top < 1 || left > right || top > bottom || right > Columns() || bottom > Rows()) return;
  window = {{uint8_t(left - 1), uint8_t(top - 1)}, {uint8_t(right - 1), uint8_t(bottom - 1)}};
  MoveCursor(window.topLeft);
}

// Off: Ctrl-Break no longer reaches DOS, which would end the program at its
// next call; the BIOS's keystroke 0000h for it stays for the program.
void SetCheckBreak(bool on) {
  if (on) {
    dosvectors::GiveBack(0x1B);
  } else {
    dosvectors::Take(0x1B, BreakKeyHandler, breakKeyPrevious);
  }
}

// Channel 2 of the timer chip drives the speaker at the frequency while port
// 61h lets it through; the BIOS's wait (INT 15h function 86h) times it.
void Tone(int hertz, int milliseconds) {
  constexpr uint32_t TimerHertz = 1193182;
  constexpr int LowestHertz = 19;  // the divisor must fit 16 bits
  const uint32_t divisor = TimerHertz / uint32_t(hertz < LowestHertz ? LowestHertz : hertz);
  realmode::OutByte(0x43, 0xB6);  // channel 2, both bytes, square wave
  realmode::OutByte(0x42, uint8_t(divisor));
  realmode::OutByte(0x42, uint8_t(divisor >> 8));
  realmode::OutByte(0x61, realmode::InByte(0x61) | 0x03);
  const uint32_t microseconds = uint32_t(milliseconds < 0 ? 0 : milliseconds) * 1000;
  realmode::Registers wait;
  wait.ax = 0x8600;
  wait.cx = uint16_t(microseconds >> 16);
  wait.dx = uint16_t(microseconds);
  realmode::Interrupt(0x15, wait);
  bios::SpeakerOff();
}

}  // namespace console
