#pragma once
// Reading keystrokes from the keyboard as PRYM names them.
#include <cstdint>

struct KeyPress {
  uint8_t AsciiCode;  // the character; 0 for an extended key
  uint8_t ScanCode;   // the extended key's scan code; 0 for a character
};

// Whether a keystroke is waiting; neither consumes it nor waits. A keyboard
// whose input failed ends the program through the run-time error stop.
bool KeyAvailable();

// Waits for one keystroke and consumes it. Never (0, 0): Ctrl+Break, which
// the keyboard stores as (0, 0), is character 3 like Ctrl+C.
KeyPress ReadKeyPress();

// Whether a keystroke can still come: false once the keyboard stands in on
// an input that has reached its end and nothing is waiting, so that a wait
// for a key would never end.
bool KeysCanCome();
