#include "prym/keyboard.h"

#include "platform/bios.h"

namespace {

constexpr uint8_t CtrlC = 3;

}  // namespace

bool KeyAvailable() { return bios::KeystrokeWaiting(); }

KeyPress ReadKeyPress() {
  bios::Keystroke key = bios::ReadKeystroke();
  if (key.character != 0) return {key.character, 0};
  if (key.scanCode != 0) return {0, key.scanCode};
  return {CtrlC, 0};
}

bool KeysCanCome() { return bios::KeyboardCanDeliver(); }
