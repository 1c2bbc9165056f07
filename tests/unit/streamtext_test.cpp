#include "platform/hosted/streamtext.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "platform/core/textconventions.h"
#include "platform/sim/sim.h"

namespace {

constexpr TextConventions Utf8Text{.unixLines = true, .utf8 = true};

class StreamTextTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }

  std::string To(std::string_view codes) { return std::string(ToStreamText(codes, room_)); }
  std::string From(std::string_view line) { return std::string(FromStreamText(line, codes_)); }

 private:
  char room_[3 * Text::Capacity];
  Text codes_;
};

// Code page 437 codes to UTF-8 and back, each a table of lines.
TEST_F(StreamTextTest, Utf8StreamsCarryCodePage437AsUtf8) {
  sim::SetTextConventions(Utf8Text);
  const struct {
    std::string codes, utf8;
  } cases[] = {
      {"", ""},
      {"plain ASCII", "plain ASCII"},
      {"\x82t\x82", "\xC3\xA9t\xC3\xA9"},
      {"LAPSE 1.0\xE1", "LAPSE 1.0\xC3\x9F"},
      {"\xB0\xB1\xB2\xDB", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88"},
      {"\x80" + std::string(70, 'x') + "\xFF", "\xC3\x87" + std::string(70, 'x') + "\xC2\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(To(c.codes), c.utf8) << c.codes;
    EXPECT_EQ(From(c.utf8), c.codes) << c.utf8;
  }
}

// A line of all 128 codes of the upper half, 2 or 3 bytes each, comes back
// as it went.
TEST_F(StreamTextTest, EveryCodeOfTheUpperHalfComesBack) {
  sim::SetTextConventions(Utf8Text);
  std::string codes;
  for (int code = 0x80; code < 0x100; ++code) codes += char(code);
  const std::string utf8 = To(codes);
  EXPECT_GT(utf8.size(), 2 * codes.size());
  EXPECT_EQ(From(utf8), codes);
}

// A character that code page 437 lacks becomes FFh; a byte that begins no
// character, or an unfinished one at the end, stays its own code.
TEST_F(StreamTextTest, WhatCodePage437LacksOrNoCharacterHolds) {
  sim::SetTextConventions(Utf8Text);
  EXPECT_EQ(From("\xE2\x82\xAC 5"), "\xFF 5");         // the euro sign
  EXPECT_EQ(From("\xF0\x9F\x98\x80"), "\xFF");         // four bytes, one character
  EXPECT_EQ(From("x\xE9y"), "x\xE9y");                 // Latin-1's e acute
  EXPECT_EQ(From("\xC0\xAF"), "\xC0\xAF");             // an overlong slash
  EXPECT_EQ(From("ab\xC3"), "ab\xC3");                 // cut short
  EXPECT_EQ(From("\xC3\xA9\x80\xC3\xA9"), "\x82\x80\x82");
}

// Elsewhere, and for ASCII, the text is passed on as it is, not copied.
TEST_F(StreamTextTest, DosTextAndAsciiPassAsTheyAre) {
  const std::string codes = "\x82t\xE1";
  const std::string line = "\xC3\xA9";
  Text room;
  char bytes[3 * 8];
  for (const TextConventions& text : {TextConventions{}, TextConventions{.unixLines = true, .utf8 = false}}) {
    sim::SetTextConventions(text);
    EXPECT_EQ(ToStreamText(codes, bytes).data(), codes.data());
    EXPECT_EQ(FromStreamText(line, room).data(), line.data());
  }
  sim::SetTextConventions(Utf8Text);
  const std::string ascii = "only ASCII";
  EXPECT_EQ(ToStreamText(ascii, bytes).data(), ascii.data());
  EXPECT_EQ(FromStreamText(ascii, room).data(), ascii.data());
}

}  // namespace
