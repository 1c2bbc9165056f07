#pragma once
// The BIOS services and data-area words the suite reads and sets.
//
// Implemented for each backend in:
//   POSIX:     platform/posix/bios.cpp
//   Windows:   platform/windows/bios.cpp
//   DOS:       platform/dos/bios.cpp
//   simulated: platform/sim/machine.cpp
#include <cstdint>

namespace bios {

// 0040:004A, the number of screen columns (low byte), and 0040:004C, the size
// of the video page in bytes: on a terminal, those of the smallest PC text
// mode that holds the terminal's rows (25, 43 or 50) at its width.
uint8_t ScreenColumns();
uint16_t VideoPageBytes();

// 0040:006C, timer ticks since midnight, 1573040 a day, on the local clock.
uint32_t TickCount();
constexpr uint32_t TicksPerDay = 1573040;

// INT 1Ch, the user timer tick that the BIOS raises on every timer tick:
// HookUserTick takes it and UnhookUserTick gives it back. While it is taken,
// UserTicks counts every tick (one per 86400/1573040 s); otherwise it
// stands still.
void HookUserTick();
void UnhookUserTick();
uint32_t UserTicks();

// 0040:0060 and INT 10h function 01h: the cursor shape word (start line in
// the high byte, end line in the low byte). Bit 5 of the start line hides the
// cursor; the terminal's cursor is shown again at every end of the program.
uint16_t CursorShape();
void SetCursorShape(uint16_t shape);

// Port 61h: switches the PC speaker off.
void SpeakerOff();

// INT 16h: a keystroke of the keyboard. An extended key has the character 0
// and its scan code; an ordinary key its character (the scan code may be 0).
struct Keystroke {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};
// Function 01h: whether a keystroke is waiting; never waits for one. A
// program polling an empty keyboard is idle: a poll made again within the
// same timer tick may return only at the next tick (or the next keystroke).
bool KeystrokeWaiting();
// Function 00h: waits for one keystroke and consumes it.
Keystroke ReadKeystroke();
// Throws away what waits for the keyboard where a byte stream stands in for
// it (a terminal, a pipe, a file): what the stream holds at the call is read
// in blocks, and a regular file is left at its end; a keystroke that comes
// later stays, and KeystrokeWaiting finds none of those thrown away. A PC's
// keyboard, or a console's, holds no such stream: there nothing happens,
// and reading each waiting keystroke drains it.
#ifdef DOS_REAL_MODE
inline void DiscardWaitingInput() {}
#else
void DiscardWaitingInput();
#endif
// KeyboardCanDeliver: whether a keystroke can ever come, false when the
// keyboard stands in on an input that has reached its end or failed.
// KeyboardFailure: why it can deliver no more, the host's error number when
// reading that input failed, 0 otherwise. A PC's keyboard always can and
// never fails: a DOS program knows it when it is built, and its code for an
// ended keyboard drops out.
#ifdef DOS_REAL_MODE
inline bool KeyboardCanDeliver() { return true; }
inline int KeyboardFailure() { return 0; }
#else
bool KeyboardCanDeliver();
int KeyboardFailure();
#endif

}  // namespace bios
