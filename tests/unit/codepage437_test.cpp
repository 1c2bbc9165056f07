#include "platform/hosted/codepage437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/utf8.h"

namespace {

std::string Utf8Of(uint8_t code) {
  char room[3];
  return std::string(room, cp437::Utf8Of(code, room));
}

// Both ways, for every code: its UTF-8 is one well-formed character, which
// is the code's own and which has that code back.
TEST(CodePage437Test, EveryCodeGoesToUtf8AndBack) {
  for (int code = 0; code < 256; ++code) {
    const std::string utf8 = Utf8Of(uint8_t(code));
    ASSERT_EQ(Utf8Length(utf8.data(), utf8.size()), int(utf8.size())) << code;
    const char32_t character = Utf8Character(utf8.data(), int(utf8.size()));
    EXPECT_EQ(character, cp437::CharacterOf(uint8_t(code))) << code;
    uint8_t back = 0;
    EXPECT_TRUE(cp437::CodeOf(character, back)) << code;
    EXPECT_EQ(back, code);
  }
}

// Characters of every part of the table, as a PC's screen shows them.
TEST(CodePage437Test, CodesAreThePcsCharacters) {
  const struct {
    uint8_t code;
    char32_t character;
    std::string utf8;
  } cases[] = {
      {0x41, U'A', "A"},
      {0x7F, 0x007F, "\x7F"},
      {0x80, U'\u00C7', "\xC3\x87"},      // the first of the upper half, C cedilla
      {0x82, U'\u00E9', "\xC3\xA9"},      // e acute
      {0x9E, U'\u20A7', "\xE2\x82\xA7"},  // peseta
      {0x9F, U'\u0192', "\xC6\x92"},      // florin
      {0xB0, U'\u2591', "\xE2\x96\x91"},  // light shade
      {0xC5, U'\u253C', "\xE2\x94\xBC"},  // box drawing cross
      {0xE0, U'\u03B1', "\xCE\xB1"},      // alpha
      {0xE1, U'\u00DF', "\xC3\x9F"},      // sharp s, LAPSE's beta
      {0xFE, U'\u25A0', "\xE2\x96\xA0"},  // black square
      {0xFF, U'\u00A0', "\xC2\xA0"},      // no-break space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::CharacterOf(c.code), c.character) << int(c.code);
    EXPECT_EQ(Utf8Of(c.code), c.utf8) << int(c.code);
  }
}

// What code page 437 lacks has no code: Latin letters of other pages, the
// euro, the pictures of the control codes, surrogates and the last code
// point.
TEST(CodePage437Test, CharactersItLacksHaveNoCode) {
  for (char32_t character : {U'\u00C0', U'\u0100', U'\u20AC', U'\u263A', U'\u2302', char32_t(0xD800), U'\U0010FFFF'}) {
    uint8_t code = 0x55;
    EXPECT_FALSE(cp437::CodeOf(character, code)) << std::hex << uint32_t(character);
  }
}

}  // namespace
