#pragma once
// The keyboard on Windows (bios.h's keystrokes): the console's key events
// as the PC keyboard's character and scan code pairs, as INT 16h function
// 00h gives them. With no console the standard input stands in, one byte a
// keystroke. The shared poll of keyboardpoll.h and the type-ahead of
// typeahead.h run on it.
#include "platform/bios.h"

namespace windows {

// Whether a keystroke is at hand that needs no waiting: one byte of those
// read ahead from a disk file that stands in for the keyboard.
bool KeystrokeAtHand();

// The next keystroke; waits for it.
bios::Keystroke TakeKeystroke();

// Whether the standard input that stands in has reached its end or failed,
// and the host's error number of the failure (0 for none).
bool KeyboardEnded();
int KeyboardFailure();

// Gives a disk file that stands in for the keyboard back what was read
// ahead of the keystrokes taken; called at every end.
void GiveBackReadAhead();

}  // namespace windows
