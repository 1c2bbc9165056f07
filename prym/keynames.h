#pragma once
// The vocabulary of key names: the constant table of every name PRYM knows,
// naming a keystroke by it, and testing whether a word is one of its names.
#include <cstdint>
#include <string_view>

#include "platform/core/text.h"

// A name of at most 8 characters, kept in the row itself: a view of it
// would take as many bytes again for its address and its length.
struct KeyName {
  consteval KeyName(const char* name) : letters{} {
    for (int i = 0; name[i] != '\0'; ++i) {
      if (i == int(sizeof letters)) TooLong();
      letters[i] = name[i];
    }
  }
  operator std::string_view() const {
    size_t length = 0;
    while (length < sizeof letters && letters[length] != '\0') ++length;
    return {letters, length};
  }
  friend bool operator==(const KeyName& name, std::string_view other) { return std::string_view(name) == other; }

  char letters[8];  // the name, then zero bytes

 private:
  static void TooLong();  // no constant and never defined: a longer name fails the build
};

struct KeyNameEntry {
  KeyName Name;
  uint8_t AsciiCode;      // 0 for an extended key
  uint8_t ScanCode;       // 0 where the row carries none
};

constexpr int KeyNameRows = 230;

// Rows 1 to 128 are the character codes 0 to 127 in order; rows 129 to 230
// are the only rows searched for extended keys. Row order decides which name
// a keystroke gets and the order of the key list.
extern const KeyNameEntry KeyNameTable[KeyNameRows];

// The standard PC keyboard's scan codes of the letter keys A to Z.
extern const uint8_t LetterScanCodes[26];

// Row i of the table, 1 to KeyNameRows.
const KeyNameEntry& KeyNameRow(int row);

// The name of a keystroke: ESC for 27, the row of the character for 1 to
// 127, the decimal code for 128 to 255, and for an extended key (character
// 0) the first of rows 129 to 230 with its scan code, UNDEF when none has
// it. Case folding is the caller's business.
Text KeyNameOf(uint8_t asciiCode, uint8_t scanCode);

// Whether some row's name equals the word exactly, case included.
bool FindKeyName(const Text& name);
