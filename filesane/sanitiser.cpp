#include "filesane/sanitiser.h"

char CharMap[256];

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

bool IsLetter(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsVowel(uint8_t c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

bool VowelAfterLetter(uint8_t c, uint8_t before) { return IsVowel(c) && IsLetter(before); }
bool LetterOrBlankAfterLetter(uint8_t c, uint8_t before) { return (IsLetter(c) || c == ' ') && IsLetter(before); }
bool NotALetter(uint8_t c, uint8_t) { return !IsLetter(c); }

// One shortening pass, walking from the end down to position 2 and stopping
// once the name is short enough. Deleting at i never changes the characters
// at i and i - 1 that decide the positions below, so the pass can mark its
// deletions on the line as it stands and remove them in one move.
void ShortenPass(Text& name, bool (*deletable)(uint8_t c, uint8_t before)) {
  int excess = name.Length() - MaxNameLength;
  if (excess <= 0) return;
  bool drop[Text::Capacity + 1] = {};
  for (int i = name.Length(); i >= 2 && excess > 0; --i) {
    if (deletable(name.At(i), name.At(i - 1))) {
      drop[i] = true;
      --excess;
    }
  }
  int kept = 0;
  char* chars = name.Data();
  for (int i = 1; i <= name.Length(); ++i) {
    if (!drop[i]) chars[kept++] = chars[i - 1];
  }
  name.SetLength(kept);
}

}  // namespace

void BuildCharMap() {
  for (int c = 0; c < 256; ++c) CharMap[c] = c < 0x20 ? '&' : char(c);
  for (const Replacement& r : Replacements) CharMap[r.input] = r.output;
}

void SanitiseName(Text& nameLine) {
  char* chars = nameLine.Data();
  for (int i = 0; i < nameLine.Length(); ++i) {
    chars[i] = CharMap[uint8_t(UpperChar(chars[i]))];
  }
  ShortenPass(nameLine, VowelAfterLetter);
  ShortenPass(nameLine, LetterOrBlankAfterLetter);
  ShortenPass(nameLine, NotALetter);
  for (int i = 0; i < nameLine.Length(); ++i) {
    if (chars[i] == ' ') chars[i] = '_';
  }
  if (nameLine.Length() > MaxNameLength) nameLine.SetLength(MaxNameLength);
}
