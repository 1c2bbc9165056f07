#pragma once
// The keyboard on POSIX (bios.h's keystrokes): the controlling terminal, or
// the standard input where there is none. A stream is read a byte at a
// time, only as many as the keystroke needs, so that what was typed after
// it stays for the next program; a regular file in blocks, with what was
// read ahead given back. The shared poll of keyboardpoll.h and the
// type-ahead of typeahead.h run on it.
#include "platform/bios.h"

namespace posix {

// Whether a keystroke is at hand that needs no decoding: one byte of those
// read ahead from a file that is a keystroke by itself, as most are.
bool KeystrokeAtHand();

// The next keystroke; waits for it.
bios::Keystroke TakeKeystroke();

// Whether the stream has reached its end or failed, and the host's error
// number of the failure (0 for none).
bool KeyboardEnded();
int KeyboardFailure();

// Throws away what the stream holds now (bios.h's DiscardWaitingInput).
void DiscardTypeAhead();

// Gives a regular file that stands in for the keyboard back what was read
// ahead of the keystrokes taken, so that the next program reads on from
// there; async-signal-safe, for every end of the program.
void GiveBackReadAhead();

}  // namespace posix
