#include "filesane/sanitiser.h"

#include <algorithm>
#include <cstring>

#include "filesane/namebuilder.h"
#include "filesane/wideshortening.h"
#include "platform/core/text.h"

char CharMap[256];
uint8_t NameChar[256];

namespace {

struct Replacement {
  uint8_t input;
  char output;
};

// In this order; the closing bracket becomes the closing brace, the partner
// of the opening bracket's opening brace, which DOS accepts in names.
constexpr Replacement Replacements[] = {
    {0x3F, '$'}, {0x2A, '@'}, {0x2E, '~'}, {0x5B, '{'}, {0x5D, '}'}, {0x7C, '!'},
    {0x22, '\''}, {0x3C, '('}, {0x3E, ')'}, {0x2F, '%'}, {0x5C, '#'}, {0x2C, '`'},
    {0x3D, '~'}, {0x3A, '@'}, {0x3B, '^'}, {0xFF, '_'},
};

void BuildCharMap() {
  for (int c = 0; c < 256; ++c) CharMap[c] = c < 0x20 ? '&' : char(c);
  for (const Replacement& r : Replacements) CharMap[r.input] = r.output;
  for (int c = 0; c < 256; ++c) {
    uint8_t mapped = uint8_t(CharMap[uint8_t(UpperChar(char(c)))]);
    NameChar[c] = mapped == ' ' ? '_' : mapped;
  }
}

// The name of a line that needs no shortening: gathered in a few moves and
// mapped at every place of a name, with no branch per character (what lies
// past the line maps to a character the name's length leaves out). Four
// bytes from each end cover a line of 4 to 8; the first, middle and last
// byte one of 1 to 3.
ShortName NameOfShortLine(const uint8_t* line, int length) {
  uint8_t chars[MaxNameLength] = {};
  if (length >= 4) {
    std::memcpy(chars, line, 4);
    std::memcpy(chars + length - 4, line + length - 4, 4);
  } else if (length > 0) {
    chars[0] = line[0];
    chars[length / 2] = line[length / 2];
    chars[length - 1] = line[length - 1];
  }
  NameBuilder mapped;
#pragma GCC unroll 8
  for (uint8_t c : chars) mapped.Add(NameChar[c]);
  ShortName name = mapped.Name();
  name.length = uint8_t(length);
  return name;
}

// The shortening as the rules give it, a character at a time through a
// table: the way of a processor without the wide compares, and of the rare
// long line that they leave undecided.

// Each position's pass, the first that may delete it, decided by its
// character and the one before it (position 1 is never deleted):
enum : uint8_t { NoPass = 0, VowelPass = 1, LetterPass = 2, OtherPass = 3 };

// For each input byte, its pass after a letter (bits 0 and 1) and after
// anything else (bits 2 and 3), and above them 2 where it is no letter: the
// shift that picks the next position's pass out of the next byte's code.
// The map turns nothing into a letter or a blank, so the input bytes tell.
constexpr int ShiftBit = 5;
struct PassCodes {
  uint8_t of[256] = {};
  constexpr PassCodes() {
    constexpr uint8_t NotLetter = 2 << ShiftBit;
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      const bool vowel = letter && std::string_view("aeiou").find(char(c | 0x20)) != std::string_view::npos;
      const uint8_t afterLetter = vowel ? VowelPass : letter || c == ' ' ? LetterPass : OtherPass;
      const uint8_t afterOther = letter ? NoPass : OtherPass;
      of[c] = uint8_t(afterLetter | afterOther << 2 | (letter ? 0 : NotLetter));
    }
  }
};
constexpr PassCodes Passes;

// The passes walk down from the end of the line and stop once the name is
// short enough, so a pass deletes all its positions where they are not more
// than what is left in excess, and else the highest of them: the pass that
// ends the shortening keeps its lowest `spared`, the passes before it keep
// none, and the name is the first MaxNameLength positions that stay. One
// walk over the line notes and counts each position's pass, without a
// branch; a second from its start gathers the name.
ShortName Shorten(const uint8_t* line, int length) {
  static uint8_t passOf[Text::Capacity];
  int count[4] = {};
  passOf[0] = NoPass;
  int shift = Passes.of[line[0]] >> ShiftBit;
  for (int i = 1; i < length; ++i) {
    const uint8_t code = Passes.of[line[i]];
    const uint8_t pass = code >> shift & 3;
    passOf[i] = pass;
    ++count[pass];
    shift = code >> ShiftBit;
  }
  int excess = length - MaxNameLength;
  int last = VowelPass;
  while (last <= OtherPass && count[last] < excess) excess -= count[last++];
  int spared = last <= OtherPass ? count[last] - excess : 0;

  // Whether a position of each pass stays; the ending pass's while it has
  // some to spare.
  bool stays[4] = {true, false, false, false};
  for (int pass = last + 1; pass <= OtherPass; ++pass) stays[pass] = true;
  if (last <= OtherPass) stays[last] = spared > 0;
  ShortName name{};
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const int pass = passOf[i];
    if (!stays[pass]) continue;
    if (pass == last && --spared == 0) stays[last] = false;
    name.chars[n++] = char(NameChar[line[i]]);
    if (n == MaxNameLength) break;
  }
  name.length = uint8_t(n);
  return name;
}

}  // namespace

void StartSanitiser() {
  BuildCharMap();
#ifdef HAVE_WIDE_COMPARES
  StartWideShortening();
#endif
}

ShortName SanitiseName(std::string_view nameLine) {
  int length = int(std::min(nameLine.size(), size_t(Text::Capacity)));
  const uint8_t* chars = reinterpret_cast<const uint8_t*>(nameLine.data());
  if (length <= MaxNameLength) return NameOfShortLine(chars, length);
#ifdef HAVE_WIDE_COMPARES
  if (ShortName name; ShortenWide(chars, length, name)) return name;
#endif
  return Shorten(chars, length);
}
