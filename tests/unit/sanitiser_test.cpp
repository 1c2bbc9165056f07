#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filesane/sanitiser.h"
#include "platform/core/text.h"

namespace {

struct Case {
  const char* input;
  const char* name;
};

class SanitiseNameTest : public ::testing::TestWithParam<Case> {};

TEST_P(SanitiseNameTest, GivesTheName) {
  StartSanitiser();
  EXPECT_EQ(SanitiseName(GetParam().input).View(), GetParam().name) << "for " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SanitiseNameTest,
    ::testing::Values(Case{"Hello World", "HLL_WRLD"}, Case{"readme.txt", "REDM~TXT"},
                      Case{"abcdefghijkl", "ABCDFGHJ"}, Case{"12345678901", "12345678"}, Case{"a.b", "A~B"},
                      Case{"my file", "MY_FILE"}, Case{"", ""}, Case{"\t", "&"}, Case{"ab cd ef", "AB_CD_EF"},
                      Case{"my\\dos\\x.bat", "MY#D#X~B"}, Case{"games\\space.exe", "GMS#SP~E"},
                      Case{"Report 12/31/96", "R12%31%9"}, Case{"ab cd ef gh ij", "AB_CDEGI"},
                      Case{"a]b[c", "A}B{C"}, Case{"?*|\"<>", "$@!'()"}, Case{",=:;", "`~@^"},
                      Case{"\xff\x80+", "_\x80+"}));

TEST(CharMapTest, ControlCharactersBecomeAmpersands) {
  StartSanitiser();
  for (int c = 0; c < 0x20; ++c) EXPECT_EQ(CharMap[c], '&') << c;
  EXPECT_EQ(CharMap[' '], ' ');
  EXPECT_EQ(CharMap['A'], 'A');
  EXPECT_EQ(CharMap[0xFE], char(0xFE));
}

// The steps as the rules give them, one character at a time.
std::string DirectName(std::string line) {
  for (char& c : line) c = CharMap[uint8_t(UpperChar(c))];
  auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto isVowel = [](char c) { return std::string_view("AEIOU").find(c) != std::string_view::npos; };
  auto pass = [&](auto deletes) {
    for (size_t i = line.size(); i >= 2 && line.size() > size_t(MaxNameLength); --i) {
      if (deletes(line[i - 1], line[i - 2])) line.erase(i - 1, 1);
    }
  };
  pass([&](char c, char before) { return isVowel(c) && isLetter(before); });
  pass([&](char c, char before) { return (isLetter(c) || c == ' ') && isLetter(before); });
  pass([&](char c, char) { return !isLetter(c); });
  for (char& c : line) {
    if (c == ' ') c = '_';
  }
  return line.substr(0, MaxNameLength);
}

// Lines of every length up to 255 from an alphabet that fires every rule:
// vowels, other letters in both cases, blanks, digits, punctuation,
// control characters and bytes above 127, some of them in long runs.
TEST(SanitiseNameTest, GivesWhatTheStepsGiveOnAnyLine) {
  StartSanitiser();
  const std::string alphabet = "aeiouAEIOUbcdxyzBCDXYZ    0123456789.\\/:*?\t\x01\x80\xe1\xff-_~";
  std::mt19937 random(437);
  for (int n = 0; n < 40000; ++n) {
    size_t length = random() % 256;
    std::string line;
    while (line.size() < length) {
      char c = alphabet[random() % alphabet.size()];
      line.append(random() % 8 == 0 ? random() % 40 : 1, c);
    }
    line.resize(length);
    ASSERT_EQ(std::string(SanitiseName(line).View()), DirectName(line)) << "for \"" << line << "\"";
  }
}

// Longer lines whose name the first 64 positions do not decide alone: the
// vowels ending the shortening, and the name's letters past position 64.
TEST(SanitiseNameTest, GivesWhatTheStepsGiveWhereALongLinesStartDoesNotDecide) {
  StartSanitiser();
  const std::string lines[] = {
      std::string(100, 'a'),
      std::string(200, 'e') + "xyz",
      "b" + std::string(99, 'a'),
      "A" + std::string(63, '1') + "B1C1D1E1F1G1H1",
      "A" + std::string(70, ' ') + "bc de fg hi jk",
      std::string(130, '.') + "Name of a file",
      "xy" + std::string(62, '-') + std::string(190, 'o'),
  };
  for (const std::string& line : lines) {
    EXPECT_EQ(std::string(SanitiseName(line).View()), DirectName(line)) << "for \"" << line << "\"";
  }
}

}  // namespace
