/*
 * Works the Windows console as a PC screen: text goes out through windows::ConsoleWrite, while
 * clearing and cursor placement stay within the visible window. Screen measures that window anew
 * on each call, as the user may scroll or resize it in between.
 */
#include "platform/console.h"

#include <windows.h>

#include "platform/windows/winconsole.h"

namespace console {
namespace {

bool checkBreak = true;

// The screen buffer's state, for the operations that place the cursor;
// false without a console, where they are dropped.
bool Screen(HANDLE& console, CONSOLE_SCREEN_BUFFER_INFO& info) {
  console = windows::ConsoleOutput();
  return console != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(console, &info);
}

// The fills leave the cursor alone and run on into the next buffer row, so callers end count at
// the window's right edge.
void Blank(HANDLE console, const CONSOLE_SCREEN_BUFFER_INFO& info, COORD from, DWORD count) {
  DWORD done;
  FillConsoleOutputCharacterW(console, L' ', count, from, &done);
  FillConsoleOutputAttribute(console, info.wAttributes, count, from, &done);
}

}  // namespace

void Write(std::string_view bytes) { windows::ConsoleWrite(bytes); }

// The visible window, as the PC's screen: the rest of the buffer stays.
void ClearScreen() {
  HANDLE console;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(console, info)) return;
  const SMALL_RECT& w = info.srWindow;
  for (SHORT row = w.Top; row <= w.Bottom; ++row) Blank(console, info, {w.Left, row}, DWORD(w.Right - w.Left + 1));
  SetConsoleCursorPosition(console, {w.Left, w.Top});
}

void GotoXY(int column, int row) {
  HANDLE console;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(console, info)) return;
  const SMALL_RECT& w = info.srWindow;
  // Places count from 1: with w.Left 0 and w.Top 100, column 1, row 1 is buffer cell (0, 100).
  if (column < 1 || row < 1 || column > w.Right - w.Left + 1 || row > w.Bottom - w.Top + 1) return;
  SetConsoleCursorPosition(console, {SHORT(w.Left + column - 1), SHORT(w.Top + row - 1)});
}

void ClearToEndOfLine() {
  HANDLE console;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(console, info)) return;
  SHORT right = info.srWindow.Right;
  // Right of a scrolled window the count could go negative and turn huge as a DWORD.
  if (info.dwCursorPosition.X <= right) {
    Blank(console, info, info.dwCursorPosition, DWORD(right - info.dwCursorPosition.X + 1));
  }
}

void SetWindow(int, int, int, int) {}

void SetCheckBreak(bool on) { checkBreak = on; }

void Tone(int hertz, int milliseconds) {
  // Beep accepts just this range, and returns when the tone is over.
  if (hertz >= 37 && hertz <= 32767 && milliseconds > 0) Beep(DWORD(hertz), DWORD(milliseconds));
}

}  // namespace console
