// The console run-time's keyboard, on top of the BIOS keystrokes.
#include "platform/bios.h"
#include "platform/console.h"

namespace console {
namespace {

constexpr uint8_t CtrlC = 3;
bool scanCodePending = false;  // the second character of an extended key
uint8_t pendingScanCode = 0;

}  // namespace

bool KeyPressed() { return scanCodePending || bios::KeystrokeWaiting(); }

uint8_t ReadKey() {
  if (scanCodePending) {
    scanCodePending = false;
    return pendingScanCode;
  }
  bios::Keystroke key = bios::ReadKeystroke();
  if (key.character == 0 && key.scanCode == 0) return CtrlC;  // Ctrl+Break
  if (key.character == 0) {
    scanCodePending = true;
    pendingScanCode = key.scanCode;
  }
  return key.character;
}

}  // namespace console
