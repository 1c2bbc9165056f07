#pragma once
// The PC keyboard's scan codes, as INT 16h function 00h gives them, of the
// keys a host names rather than gives the code of: the function keys, the
// editing and cursor keys, and the combinations of Alt and Ctrl that have
// codes of their own.
#include <cstdint>

namespace pcscancodes {

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// An editing or cursor key's codes plain (Shift changes nothing), with Ctrl
// and with Alt. Ctrl+Ins gives Ins's code, as the key name table has it.
struct EditingKey {
  uint8_t plain, ctrl, alt;
};
constexpr EditingKey Home{71, 119, 151}, Up{72, 141, 152}, PgUp{73, 132, 153}, Left{75, 115, 155},
    Right{77, 116, 157}, End{79, 117, 159}, Down{80, 145, 160}, PgDn{81, 118, 161}, Ins{82, 82, 162},
    Del{83, 147, 163};

// Alt wins over Ctrl and Ctrl over Shift, as on the PC.
constexpr uint8_t EditingScanCode(const EditingKey& key, Modifiers mods) {
  return mods.alt ? key.alt : mods.ctrl ? key.ctrl : key.plain;
}

// F1 to F10 plain at 59, with Shift at 84, Ctrl at 94, Alt at 104; F11 and
// F12 at 133, 135, 137, 139.
constexpr uint8_t FunctionScanCode(int number, Modifiers mods) {
  if (number >= 11) {
    int base = mods.alt ? 139 : mods.ctrl ? 137 : mods.shift ? 135 : 133;
    return uint8_t(base + number - 11);
  }
  int base = mods.alt ? 104 : mods.ctrl ? 94 : mods.shift ? 84 : 59;
  return uint8_t(base + number - 1);
}

// Alt with the digits row, - and =: the codes 120 to 131.
constexpr uint8_t AltDigitScanCodes[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};  // 0 to 9
constexpr uint8_t AltMinusScanCode = 130;
constexpr uint8_t AltEqualsScanCode = 131;
constexpr uint8_t Ctrl2ScanCode = 3;  // Ctrl+2, the key that gives the character 0
constexpr uint8_t ShiftTabScanCode = 15;
constexpr uint8_t CtrlTabScanCode = 148;

}  // namespace pcscancodes
