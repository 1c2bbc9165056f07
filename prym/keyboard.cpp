#include "prym/keyboard.h"

#include "platform/bios.h"
#include "platform/core/runtime.h"

namespace {

constexpr uint8_t CtrlC = 3;

}  // namespace

// A keyboard that failed is a read error of PRYM's, whatever it waits for.
bool KeyAvailable() {
  if (bios::KeystrokeWaiting()) return true;
  if (int failure = bios::KeyboardFailure()) RunError(IoFailure::Read, "the keyboard", failure);
  return false;
}

KeyPress ReadKeyPress() {
  bios::Keystroke key = bios::ReadKeystroke();
  if (key.character != 0) return {key.character, 0};
  if (key.scanCode != 0) return {0, key.scanCode};
  return {CtrlC, 0};
}

bool KeysCanCome() { return bios::KeyboardCanDeliver(); }
