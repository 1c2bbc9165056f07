#pragma once
// Code page 437, the PC's character set, against Unicode: the one table
// that the keyboard, the terminal and the standard streams share. Its
// characters are ASCII and the 128 of its upper half; the pictures that the
// PC's screen shows for control codes are not counted among them.
#include <cstddef>
#include <cstdint>

namespace cp437 {

// The Unicode character of a code.
char32_t CharacterOf(uint8_t code);

// The code of a Unicode character; false when code page 437 has none.
bool CodeOf(char32_t character, uint8_t& code);

// The UTF-8 bytes of a code's character into `room` (3 bytes); their count.
size_t Utf8Of(uint8_t code, char* room);

}  // namespace cp437
