/*
 * Checks the editing, trimming, number formatting and copying of CountedString, a text with a
 * length and a fixed capacity, mostly through tables of cases. Make builds a text of a chosen
 * capacity, the routine under test changes it in place, and ExpectText compares the outcome.
 * Positions count from 1, and what exceeds the capacity is cut off at the end without an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapse/countedstring.h"

namespace {

// The std::string supplies the closing zero byte that a string_view need not have. Text longer
// than the capacity arrives already cut.
CountedString Make(std::string_view text, uint8_t capacity = 255) {
  CountedString s(capacity);
  CopyAsciiz(std::string(text).c_str(), s);
  return s;
}

// The text, and the zero byte that must follow it after every change.
void ExpectText(const CountedString& s, std::string_view text, const std::string& what) {
  EXPECT_EQ(s.View(), text) << what;
  // At full length this reads the byte behind the last character, so the storage needs one byte
  // more than the capacity.
  EXPECT_EQ(s.Chars()[s.Length()], '\0') << what << ": no zero byte after the text";
}

// Inserting "ab" at 2 into "wxyz" would give "wabxyz"; capacity 4 leaves "wabx".
TEST(CountedStringTest, InsertTextFollowsItsPositionAndCapacityRules) {
  struct {
    const char* into;
    uint8_t capacity;
    const char* inserted;
    uint16_t position;
    const char* result;
  } cases[] = {
      {"", 255, "abc", 1, "abc"},
      {"xy", 255, "abc", 0, "xy"},        // outside 1..255: nothing changes
      {"xy", 255, "abc", 256, "xy"},
      {"xy", 255, "abc", 255, "xyabc"},   // beyond the end: appended
      {"xy", 255, "abc", 3, "xyabc"},
      {"xy", 255, "abc", 2, "xabcy"},
      {"xy", 255, "abc", 1, "abcxy"},
      {"wxyz", 4, "ab", 2, "wabx"},       // the end is cut
      {"wx", 4, "abcdef", 2, "wabc"},     // the inserted text too
      {"", 3, "/c ", 1, "/c "},
  };
  for (const auto& c : cases) {
    CountedString d = Make(c.into, c.capacity);
    InsertText(c.inserted, d, c.position);
    ExpectText(d, c.result, std::string(c.into) + " + " + c.inserted + " at " + std::to_string(c.position));
  }
}

TEST(CountedStringTest, InsertTextFillsTheWholeCapacity) {
  // 252 characters and the 3 inserted make exactly 255, so nothing is lost yet.
  CountedString d = Make(std::string(252, 'x'));
  InsertText("/c ", d, 1);
  ExpectText(d, "/c " + std::string(252, 'x'), "255 characters");
  // Nine characters stay in front, four go in, and the last four x fall off: 9 + 4 + 242 = 255.
  InsertText("more", d, 10);
  ExpectText(d, "/c xxxxxxmore" + std::string(242, 'x'), "cut at 255");
}

// In the last case position plus count is 65537, which 16 bits would wrap to 1; the tail must
// still go.
TEST(CountedStringTest, DeleteTextFollowsItsRangeRules) {
  struct {
    const char* from;
    uint16_t position, count;
    const char* result;
  } cases[] = {
      {"abc", 1, 3, ""},
      {"abcdef", 2, 2, "adef"},
      {"abcdef", 3, 10, "ab"},     // reaching past the end keeps the first p - 1
      {"abcdef", 6, 1, "abcde"},
      {"abcdef", 1, 5, "f"},
      {"abcdef", 0, 1, "abcdef"},  // p = 0, p past the end or n = 0: unchanged
      {"abcdef", 7, 1, "abcdef"},
      {"abcdef", 2, 0, "abcdef"},
      {"", 1, 1, ""},
      {"abcdef", 2, 65535, "a"},
  };
  for (const auto& c : cases) {
    CountedString d = Make(c.from);
    DeleteText(d, c.position, c.count);
    ExpectText(d, c.result, std::string(c.from) + " at " + std::to_string(c.position) + " count " +
                                std::to_string(c.count));
  }
}

// A tab stops the trimming, so blanks behind it stay.
TEST(CountedStringTest, TrimmingTakesOnlyBlanks) {
  struct {
    void (*trim)(CountedString&);
    const char* name;
    const char* from;
    const char* result;
  } cases[] = {
      {TrimText, "TrimText", "   ", ""},
      {TrimText, "TrimText", "", ""},
      {TrimText, "TrimText", "  a b  ", "a b"},
      {TrimText, "TrimText", "\t a \t", "\t a \t"},
      {TrimText, "TrimText", " \tx\t ", "\tx\t"},
      {TrimTextRight, "TrimTextRight", "  a  ", "  a"},
      {TrimTextLeft, "TrimTextLeft", "  a  ", "a  "},
      {TrimTextLeft, "TrimTextLeft", "    ", ""},
  };
  for (const auto& c : cases) {
    CountedString d = Make(c.from);
    c.trim(d);
    ExpectText(d, c.result, std::string(c.name) + " of '" + c.from + "'");
  }
}

// For 5 at width 6 and capacity 4, padding to 6 before cutting would leave four blanks and lose
// the digit.
TEST(CountedStringTest, FormatUnsignedPadsAndCuts) {
  struct {
    uint16_t value;
    char pad;
    uint8_t width;
    uint8_t capacity;
    const char* result;
  } cases[] = {
      {7, '0', 2, 255, "07"},
      {1991, '0', 4, 255, "1991"},
      {12345, '0', 0, 4, "1234"},   // longer than the capacity: its first digits
      {5, ' ', 6, 4, "   5"},       // the width is cut to the capacity first
      {0, '0', 0, 255, "0"},
      {65535, '*', 7, 255, "**65535"},
      {23, '0', 2, 2, "23"},
  };
  for (const auto& c : cases) {
    // The old content shows that the number replaces the text instead of being appended.
    CountedString d = Make("old text", c.capacity);
    FormatUnsigned(c.value, c.pad, c.width, d);
    ExpectText(d, c.result, std::to_string(c.value) + " width " + std::to_string(c.width));
  }
}

TEST(CountedStringTest, CopiesAreCutToTheCapacity) {
  // The first byte is the length, and no zero byte ends the array.
  const uint8_t tail[] = {6, ' ', 'd', 'i', 'r', ' ', ' '};
  CountedString small(3);
  CopyCounted(tail, small);
  ExpectText(small, " di", "CopyCounted");
  CountedString large(255);
  CopyCounted(tail, large);
  ExpectText(large, " dir  ", "CopyCounted");

  CopyAsciiz("comspec", small);
  ExpectText(small, "com", "CopyAsciiz");
  // An empty source must still clear the "com" left by the copy before.
  CopyAsciiz("", small);
  ExpectText(small, "", "CopyAsciiz of nothing");

  // The target's capacity of 3 decides, not the source's 255.
  CopyText(Make("abcdef"), small);
  ExpectText(small, "abc", "CopyText");
}

TEST(CountedStringTest, CountedBytesAreACommandTail) {
  CountedString d = Make("/c dir");
  const uint8_t* bytes = d.CountedBytes();
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 6), "/c dir");
}

}  // namespace
