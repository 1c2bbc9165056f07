/*
 * Runs the duplicate-line filter as a whole program: simulated standard input, a command tail with
 * switches, and the output and exit status afterwards. RunWithTail starts the program and then
 * runs FilterDuplicates, which picks up its switches from CommandTail. The /s and /c switches
 * choose the start and the number of the columns compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "norep/filter.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"

namespace {

class NorepFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }

  static int RunWithTail(std::string_view tail) {
    static char name[] = "norep";
    static char* argv[] = {name, nullptr};
    StartProgram(1, argv);
    // Set after StartProgram, so the switches come from the tail under test and not from argv,
    // which holds just the program's name.
    CommandTail() = Text(tail);
    return sim::Run([] { FilterDuplicates(); });
  }
};

TEST_F(NorepFilterTest, FiltersTheStandardInputToTheStandardOutput) {
  // With /c2 the first two lines both compare as "ab", so the second is dropped; "ac" differs.
  sim::SetInput("ab1\r\nab2\r\nac\r\n");
  EXPECT_EQ(RunWithTail(" /c2"), 0);
  EXPECT_EQ(sim::HandleOutput(1), "ab1\r\nac\r\n");
  EXPECT_EQ(sim::ConsoleLog(), "");
  EXPECT_EQ(ColumnCount, 2);
  EXPECT_EQ(StartColumn, 1);
}

TEST_F(NorepFilterTest, SwitchErrorsReachTheConsoleBeforeAnyInputIsRead) {
  sim::SetInput("a\r\n");
  sim::FailReads(0, 5);  // reading would end the run with another code
  EXPECT_EQ(RunWithTail(" /s300"), 1);
  EXPECT_EQ(sim::ConsoleLog(), "Invalid value for the start column\r\n");
  EXPECT_EQ(sim::HandleOutput(1), "");
}

TEST_F(NorepFilterTest, AReadErrorEndsThroughTheRunTimeErrorStop) {
  sim::FailReads(0, 5);
  EXPECT_EQ(RunWithTail(""), 100);
  EXPECT_EQ(sim::HandleOutput(2), "Runtime error 100: cannot read the standard input: Input/output error\r\n");
  EXPECT_EQ(sim::HandleOutput(1), "");
}

// Where the streams carry UTF-8 the window's columns are characters, an
// invalid byte one of them; kept lines are written as they were read.
TEST_F(NorepFilterTest, ColumnsAreCharactersWhereTheStreamsCarryUtf8) {
  // Each of these characters is two bytes, 600 in all, so a limit of 255 cuts at byte 510 when it
  // counts characters.
  const std::string e300 = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "\xc3\xa9";
    return s;
  }();
  // The accented letters are C3 A9 and C3 A8. With /s2 /c1 column 2 is "x" in both lines as
  // characters, but A9 against A8 as bytes, so the second line is dropped only in the first case.
  // In the last row 249 letters and 6 accented ones reach 255 characters; columns 250 to 255 are
  // equal in both lines, so the second goes in spite of its "y" and "z".
  const struct {
    const char* name;
    bool utf8;
    const char* tail;
    std::string input, output;
  } cases[] = {
      {"start column in characters", true, " /s2 /c1", "\xc3\xa9x\n\xc3\xa8x\n", "\xc3\xa9x\n"},
      {"start column in bytes", false, " /s2 /c1", "\xc3\xa9x\n\xc3\xa8x\n", "\xc3\xa9x\n\xc3\xa8x\n"},
      {"count in characters", true, " /c1", "\xc3\xa9" "a\n\xc3\xa9" "b\n\xc3\xa8" "a\n", "\xc3\xa9" "a\n\xc3\xa8" "a\n"},
      {"count in bytes", false, " /c1", "\xc3\xa9" "a\n\xc3\xa8" "a\n", "\xc3\xa9" "a\n"},
      {"a window past the line's characters", true, " /s3", "\xc3\xa9\xc3\xa9\n\xc3\xa8\xc3\xa8\n", "\xc3\xa9\xc3\xa9\n"},
      {"an invalid byte is one column", true, " /s2", "\xff" "ab\n\xfe" "ab\n\xfe" "ac\n", "\xff" "ab\n\xfe" "ac\n"},
      {"255 characters kept, not 255 bytes", true, "", e300 + "\n", e300.substr(0, 510) + "\n"},
      {"the window's end in characters", true, " /s250 /c10", std::string(249, 'x') + e300 + "\n" +
           std::string(249, 'y') + e300 + "z\n", std::string(249, 'x') + e300.substr(0, 12) + "\n"},
  };
  for (const auto& c : cases) {
    sim::Reset();
    // Has to follow the reset; unixLines makes the kept lines end in a bare line feed.
    sim::SetTextConventions({.unixLines = true, .utf8 = c.utf8});
    sim::SetInput(c.input);
    EXPECT_EQ(RunWithTail(c.tail), 0) << c.name;
    EXPECT_EQ(sim::HandleOutput(1), c.output) << c.name;
  }
}

}  // namespace
