/*
 * Runs the duplicate filter on simulated input and checks its exit status, output and console
 * text. Each test sets the input or a read failure first, then calls RunWithTail, which starts the
 * program and runs the filter.
 */
#include <gtest/gtest.h>

#include <string>

#include "norep/filter.h"
#include "platform/commandtail.h"
#include "platform/runtime.h"
#include "platform/sim/sim.h"

namespace {

class NorepFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }

  static int RunWithTail(std::string_view tail) {
    static char name[] = "norep";
    static char* argv[] = {name, nullptr};
    StartProgram(1, argv);
    // The argument list holds only the name, so the switches reach the filter through this tail
    // alone.
    CommandTail() = Text(tail);
    return sim::Run([] { FilterDuplicates(); });
  }
};

TEST_F(NorepFilterTest, FiltersTheStandardInputToTheStandardOutput) {
  // With two columns compared, ab2 equals ab1 and is dropped, while ac differs in column 2.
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
  // Status 1 instead of 100 shows that the failing read was never tried.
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

}  // namespace
