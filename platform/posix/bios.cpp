// The BIOS on POSIX: the terminal's size as the screen's, the programs'
// clock as the timer's, the terminal's cursor, and the keystrokes of the
// terminal or of the standard input (keystrokes.h).
#include "platform/bios.h"

#include "platform/hosted/hostclock.h"
#include "platform/hosted/keyboardpoll.h"
#include "platform/hosted/textmode.h"
#include "platform/hosted/usertick.h"
#include "platform/posix/keystrokes.h"
#include "platform/posix/terminal.h"

namespace bios {
namespace {

uint16_t cursorShape = 0x0607;  // the colour adapter's underline cursor

hosted::TextMode Mode() {
  int rows = 25, columns = 80;  // the PC's own, without a terminal
  posix::TerminalSize(rows, columns);
  return hosted::TextModeOf(rows, columns);
}

}  // namespace

uint8_t ScreenColumns() { return Mode().columns; }
uint16_t VideoPageBytes() { return Mode().pageBytes; }

uint32_t TickCount() { return hosted::ClockTickOfDay(); }

void HookUserTick() { hosted::HookUserTick(); }
void UnhookUserTick() { hosted::UnhookUserTick(); }
uint32_t UserTicks() { return hosted::UserTicks(); }

uint16_t CursorShape() { return cursorShape; }

void SetCursorShape(uint16_t shape) {
  cursorShape = shape;
  posix::SetCursorVisible(((shape >> 8) & 0x20) == 0);
}

void SpeakerOff() {}  // a terminal has no speaker left sounding

bool KeystrokeWaiting() { return posix::KeystrokeAtHand() || hosted::PollKeyboard(); }
Keystroke ReadKeystroke() { return posix::TakeKeystroke(); }
void DiscardWaitingInput() { posix::DiscardTypeAhead(); }
bool KeyboardCanDeliver() { return hosted::KeystrokeReady() || !posix::KeyboardEnded(); }
int KeyboardFailure() { return posix::KeyboardFailure(); }

}  // namespace bios
