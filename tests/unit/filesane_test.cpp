/*
 * Turns free text into names of at most eight characters and compares them with a table of
 * examples; a second test reads CharMap directly. Both build the map first.
 */
#include <gtest/gtest.h>

#include "filesane/sanitiser.h"

namespace {

struct Case {
  const char* input;
  const char* name;
};

class SanitiseNameTest : public ::testing::TestWithParam<Case> {};

TEST_P(SanitiseNameTest, GivesTheName) {
  BuildCharMap();
  Text line(GetParam().input);
  SanitiseName(line);
  EXPECT_EQ(line.View(), GetParam().name) << "for " << GetParam().input;
}

// Shortening drops letters only as needed: "readme.txt" has ten characters and loses two vowels
// from the right, giving REDM~TXT with its first E kept, while "my file" fits and keeps its
// vowels.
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
  BuildCharMap();
  for (int c = 0; c < 0x20; ++c) EXPECT_EQ(CharMap[c], '&') << c;
  // The map leaves a blank alone, so the underscores in the names above come from SanitiseName.
  EXPECT_EQ(CharMap[' '], ' ');
  EXPECT_EQ(CharMap['A'], 'A');
  EXPECT_EQ(CharMap[0xFE], char(0xFE));
}

}  // namespace
