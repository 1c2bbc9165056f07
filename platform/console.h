#pragma once
// The console run-time: the screen at the cursor, whatever the standard
// output is redirected to. On a host without a terminal the text goes to the
// standard error and positioning is dropped.
//
// Implemented for each backend in:
//   POSIX:     platform/posix/console.cpp
//   Windows:   platform/windows/console.cpp
//   DOS:       platform/dos/console.cpp
//   simulated: platform/sim/machine.cpp
// KeyPressed and ReadKey, on bios.h's keystrokes, for all of them in
// platform/core/consolekeyboard.cpp.
#include <cstdint>
#include <string_view>

namespace console {

void Write(std::string_view bytes);
void ClearScreen();
void GotoXY(int column, int row);  // 1-based
void ClearToEndOfLine();
// Restricts the console to a window (1-based, inclusive); text at the cursor
// is unaffected on a terminal, which keeps no such window.
void SetWindow(int left, int top, int right, int bottom);
// Whether Ctrl+Break ends the program while the console reads keys. With it
// off, Ctrl+C and Ctrl+Break arrive as character 3.
void SetCheckBreak(bool on);
// A tone of the speaker; a terminal can only ring its bell.
void Tone(int hertz, int milliseconds);

// The run-time's keyboard, one character at a time: whether one is waiting
// (never waits), and the next one (waits for it). An extended key arrives as
// two characters, 0 and then its scan code, and the second counts as waiting
// until it is read; Ctrl+Break arrives as character 3.
bool KeyPressed();
uint8_t ReadKey();

}  // namespace console
