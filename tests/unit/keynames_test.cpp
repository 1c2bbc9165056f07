/*
 * Checks the key name table and the two lookups over it. KeyNameRow counts rows from 1: rows 1 to
 * 128 hold the characters 0 to 127, and the rows from 129 on hold special and extended keys.
 * KeyNameOf goes from a keystroke to a name and FindKeyName tells whether a name is in the table.
 * Row order matters, since a character is named by its own row and an extended key by the first
 * row that fits.
 */
#include <gtest/gtest.h>

#include <string>

#include "prym/keynames.h"

namespace {

TEST(KeyNameTableTest, RowsOfTheCharactersAreInCharacterOrder) {
  // The fixed offset of one lets a character's row be computed: 'A' is 65 and sits in row 66.
  for (int c = 0; c <= 127; ++c) {
    EXPECT_EQ(KeyNameRow(c + 1).AsciiCode, c) << "row " << c + 1;
  }
}

TEST(KeyNameTableTest, NamesAreShortAndUpperCaseExceptTheLowerCaseLetters) {
  for (int row = 1; row <= KeyNameRows; ++row) {
    std::string_view name = KeyNameRow(row).Name;
    EXPECT_GE(name.size(), 1u) << "row " << row;
    EXPECT_LE(name.size(), 8u) << "row " << row;
    // 'a' is character 97 and so row 98; 'z' is 122 and row 123.
    bool lowerLetterRow = row >= 98 && row <= 123;
    for (char c : name) EXPECT_EQ(c >= 'a' && c <= 'z', lowerLetterRow) << "row " << row << " " << name;
  }
}

TEST(KeyNameTableTest, LetterRunsCarryTheLetterScanCodes) {
  // Ctrl+A is character 1 and opens its run in row 2; the Alt run opens in row 188, behind ALTEQ.
  // X is letter 23, so ALTX is row 211 with scan code 45.
  for (int letter = 0; letter < 26; ++letter) {
    std::string suffix(1, char('A' + letter));
    const KeyNameEntry& ctrl = KeyNameRow(2 + letter);
    EXPECT_EQ(ctrl.Name, "CTRL" + suffix);
    EXPECT_EQ(ctrl.ScanCode, LetterScanCodes[letter]);
    const KeyNameEntry& alt = KeyNameRow(188 + letter);
    EXPECT_EQ(alt.Name, "ALT" + suffix);
    EXPECT_EQ(alt.AsciiCode, 0);
    EXPECT_EQ(alt.ScanCode, LetterScanCodes[letter]);
  }
  // Scan codes follow the keyboard's layout and not the alphabet: Z lies before X.
  EXPECT_EQ(LetterScanCodes['A' - 'A'], 30);
  EXPECT_EQ(LetterScanCodes['X' - 'A'], 45);
  EXPECT_EQ(LetterScanCodes['Z' - 'A'], 44);
}

// One table row and the entry expected in it.
struct RowCase {
  int row;
  const char* name;
  int ascii;
  int scan;
};

// The first and last row of every run of the table, and its single rows.
class KeyNameRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(KeyNameRowTest, HoldsTheEntry) {
  const RowCase& c = GetParam();
  const KeyNameEntry& entry = KeyNameRow(c.row);
  EXPECT_EQ(entry.Name, c.name) << "row " << c.row;
  EXPECT_EQ(entry.AsciiCode, c.ascii) << "row " << c.row;
  EXPECT_EQ(entry.ScanCode, c.scan) << "row " << c.row;
}

// Some names and codes occur twice on purpose of the lookup tests below: CR and ENTER share 13,
// 28, DEL names both character 127 and scan code 83, and INS and CTRLINS share scan code 82.
// Moving a row changes which of them a lookup meets first.
INSTANTIATE_TEST_SUITE_P(
    RunBoundaries, KeyNameRowTest,
    ::testing::Values(RowCase{1, "NUL", 0, 0}, RowCase{27, "CTRLZ", 26, 44}, RowCase{28, "CTRLLB", 27, 26},
                      RowCase{29, "CTRLBKSL", 28, 43}, RowCase{30, "CTRLRB", 29, 27}, RowCase{31, "CTRLUPA", 30, 7},
                      RowCase{32, "CTRLUND", 31, 12}, RowCase{33, "SPACE", 32, 0}, RowCase{48, "SLA", 47, 0},
                      RowCase{49, "0", 48, 0}, RowCase{58, "9", 57, 0}, RowCase{59, "COLN", 58, 0},
                      RowCase{65, "AT", 64, 0}, RowCase{66, "A", 65, 0}, RowCase{91, "Z", 90, 0},
                      RowCase{92, "LB", 91, 0}, RowCase{97, "GA", 96, 0}, RowCase{98, "a", 97, 0},
                      RowCase{123, "z", 122, 0}, RowCase{124, "LCB", 123, 0}, RowCase{128, "DEL", 127, 0},
                      RowCase{129, "BKS", 8, 14}, RowCase{130, "TAB", 9, 15}, RowCase{131, "LF", 10, 28},
                      RowCase{132, "CR", 13, 28}, RowCase{133, "ENTER", 13, 28}, RowCase{134, "ESC", 27, 1},
                      RowCase{135, "SHFTTAB", 0, 15}, RowCase{136, "F1", 0, 59}, RowCase{145, "F10", 0, 68},
                      RowCase{146, "SHFTF1", 0, 84}, RowCase{155, "SHFTF10", 0, 93},
                      RowCase{156, "CTRLF1", 0, 94}, RowCase{165, "CTRLF10", 0, 103},
                      RowCase{166, "ALTF1", 0, 104}, RowCase{175, "ALTF10", 0, 113}, RowCase{176, "ALT1", 0, 120},
                      RowCase{184, "ALT9", 0, 128}, RowCase{185, "ALT0", 0, 129},
                      RowCase{186, "ALTMINUS", 0, 130}, RowCase{187, "ALTEQ", 0, 131},
                      RowCase{214, "END", 0, 79}, RowCase{215, "DN", 0, 80}, RowCase{216, "PGDN", 0, 81},
                      RowCase{217, "LFT", 0, 75}, RowCase{218, "RGT", 0, 77}, RowCase{219, "HOME", 0, 71},
                      RowCase{220, "UP", 0, 72}, RowCase{221, "PGUP", 0, 73}, RowCase{222, "INS", 0, 82},
                      RowCase{223, "DEL", 0, 83}, RowCase{224, "CTRLEND", 0, 117},
                      RowCase{225, "CTRLPGDN", 0, 118}, RowCase{226, "CTRLLFT", 0, 115},
                      RowCase{227, "CTRLRGT", 0, 116}, RowCase{228, "CTRLHOME", 0, 119},
                      RowCase{229, "CTRLPGUP", 0, 132}, RowCase{230, "CTRLINS", 0, 82}));

struct NameCase {
  // An int, as is the scan code, so that a failure message prints a number and not a character.
  int ascii;
  int scan;
  const char* name;
};

class KeyNameOfTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameOfTest, NamesTheKeystroke) {
  const NameCase& c = GetParam();
  EXPECT_EQ(KeyNameOf(uint8_t(c.ascii), uint8_t(c.scan)).View(), c.name) << c.ascii << "," << c.scan;
}

// Enter is character 13, row 14, and so comes out as CTRLM although the table also holds ENTER.
// Character 27 is the exception: its own row 28 says CTRLLB, yet the name is ESC. Scan code 82
// gives INS because row 222 comes before CTRLINS in row 230.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameOfTest,
    ::testing::Values(
        // Characters by their own row, whatever the scan code.
        NameCase{'a', 30, "a"}, NameCase{'A', 30, "A"}, NameCase{'5', 6, "5"}, NameCase{' ', 57, "SPACE"},
        NameCase{13, 28, "CTRLM"}, NameCase{9, 15, "CTRLI"}, NameCase{8, 14, "CTRLH"}, NameCase{10, 28, "CTRLJ"},
        NameCase{3, 46, "CTRLC"}, NameCase{127, 14, "DEL"}, NameCase{1, 99, "CTRLA"},
        // Esc and Ctrl+[ alike.
        NameCase{27, 1, "ESC"}, NameCase{27, 26, "ESC"},
        // Above 127: the decimal code.
        NameCase{128, 0, "128"}, NameCase{130, 0, "130"}, NameCase{255, 0, "255"},
        // Extended keys: the first row from 129 on with the scan code.
        NameCase{0, 59, "F1"}, NameCase{0, 15, "SHFTTAB"}, NameCase{0, 45, "ALTX"}, NameCase{0, 30, "ALTA"},
        NameCase{0, 132, "CTRLPGUP"}, NameCase{0, 129, "ALT0"}, NameCase{0, 83, "DEL"}, NameCase{0, 82, "INS"},
        NameCase{0, 113, "ALTF10"}, NameCase{0, 131, "ALTEQ"},
        // No row: rows 129 to 134 carry characters and never match; scan 3 is Ctrl+2.
        NameCase{0, 3, "UNDEF"}, NameCase{0, 14, "UNDEF"}, NameCase{0, 28, "UNDEF"}, NameCase{0, 1, "UNDEF"},
        NameCase{0, 133, "UNDEF"}, NameCase{0, 255, "UNDEF"}));

TEST(FindKeyNameTest, FindsExactNamesOnly) {
  // ENTER and CTRLINS are accepted here even though KeyNameOf answers CTRLM and INS for their
  // codes.
  for (const char* name : {"ENTER", "DEL", "NUL", "CTRLINS", "a", "ESC", "F10", "0", "ALTMINUS", "SHFTTAB"}) {
    EXPECT_TRUE(FindKeyName(Text(name))) << name;
  }
  // UNDEF and 128 are names KeyNameOf can return, but no row holds them. Case counts, and so does
  // a trailing blank.
  for (const char* name : {"UNDEF", "128", "Enter", "", "f1", "CTRLINS ", "F11", "A,B"}) {
    EXPECT_FALSE(FindKeyName(Text(name))) << name;
  }
}

}  // namespace
