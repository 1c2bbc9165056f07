#include <gtest/gtest.h>

#include <string>

#include "lapse/runcommand.h"
#include "platform/bios.h"
#include "platform/process.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"

namespace {

class RunCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    sim::SetClock({1991, 6, 15}, {9, 0, 2, 98});
    StartTicks = FinishTicks = 0;
    StartTaken = false;
    CopyAsciiz("/c dir", commandLine);
    CopyAsciiz("C:\\COMMAND.COM", comspec);
  }
  int Run() {
    return sim::Run([this] {
      InstallTickWatcher();
      RunCommand(commandLine, comspec);
    });
  }
  CountedString commandLine{255};
  CountedString comspec{255};
};

TEST_F(RunCommandTest, RunsTheCommandProcessorAndStampsStartAndFinish) {
  uint32_t before = bios::TickCount();
  sim::SetExecOutcome(0, 20);
  EXPECT_EQ(Run(), -1);
  sim::ExecCall exec = sim::LastExec();
  EXPECT_EQ(exec.count, 1);
  EXPECT_EQ(exec.program, "C:\\COMMAND.COM");
  EXPECT_EQ(exec.tail, "\x06/c dir\r");
  EXPECT_TRUE(StartTaken);
  EXPECT_EQ(StartTicks, before);
  EXPECT_EQ(FinishTicks, before + 20);
  EXPECT_EQ(sim::ResizeRequests(), (std::vector<uint16_t>{process::ProgramImageParagraphs(), 0xF000}));
  EXPECT_EQ(sim::HandleOutput(2), "");
}

// No tick came between its load and its return: it ran for no time at all,
// rather than from a start stamp of 0 or one taken after the return.
TEST_F(RunCommandTest, ACommandProcessorThatReturnsBeforeATickStartsWhenItFinishes) {
  uint32_t before = bios::TickCount();
  sim::SetExecOutcome(0, 0);
  EXPECT_EQ(Run(), -1);
  EXPECT_FALSE(StartTaken);
  EXPECT_EQ(FinishTicks, before);
  EXPECT_EQ(StartTicks, FinishTicks);
}

// Every end goes through the exit chain, which ends the watch: the normal
// end, a failure of the run, a halt from anywhere.
TEST_F(RunCommandTest, TheWatchEndsAtEveryEnd) {
  const struct {
    const char* name;
    uint16_t execError;
  } ends[] = {{"normal end", 0}, {"exec failure", 2}};
  for (const auto& end : ends) {
    SetUp();
    sim::SetExecOutcome(end.execError, 3);
    EXPECT_EQ(sim::Run([this] {
                InstallTickWatcher();
                EXPECT_TRUE(sim::ChildStartWatched());
                RunCommand(commandLine, comspec);
                Halt(0);
              }),
              0)
        << end.name;
    EXPECT_FALSE(sim::ChildStartWatched()) << end.name;
  }
}

TEST_F(RunCommandTest, EachExecErrorHasItsMessage) {
  struct {
    uint16_t code;
    const char* message;
  } cases[] = {
      {1, "Invalid function"}, {2, "COMSPEC not found"}, {3, "Exec failure"}, {5, "Exec failure"},
      {8, "Not enough memory"}, {10, "Bad environment"}, {11, "Bad format"}, {31, "Exec failure"},
  };
  for (const auto& c : cases) {
    SetUp();
    sim::SetExecOutcome(c.code, 0);
    EXPECT_EQ(Run(), 0) << c.code;
    EXPECT_EQ(sim::HandleOutput(2), c.message) << c.code;
    EXPECT_FALSE(StartTaken) << c.code;
    // The memory is taken back before the failure ends the program.
    EXPECT_EQ(sim::ResizeRequests().size(), 2u) << c.code;
  }
}

TEST_F(RunCommandTest, MemoryRefusalsEndTheRunWithTheirMessages) {
  struct {
    std::vector<sim::ResizeAnswer> answers;
    const char* message;
    std::vector<uint16_t> requests;
    int execs;
  } cases[] = {
      {{{8, 0}}, "Min SETBLOCK error", {0x0400}, 0},
      {{{0, 0}, {7, 0}}, "Max SETBLOCK error (1)", {0x0400, 0xF000}, 1},
      {{{0, 0}, {8, 0x9000}, {8, 0x8FFF}}, "Max SETBLOCK error (2)", {0x0400, 0xF000, 0x9000}, 1},
      {{{0, 0}, {8, 0x9000}}, "", {0x0400, 0xF000, 0x9000}, 1},  // the largest block will do
  };
  for (const auto& c : cases) {
    SetUp();
    for (const sim::ResizeAnswer& answer : c.answers) sim::QueueResizeAnswer(answer);
    int status = Run();
    EXPECT_EQ(status, c.message[0] ? 0 : -1) << c.message;
    EXPECT_EQ(sim::HandleOutput(2), c.message);
    EXPECT_EQ(sim::ResizeRequests(), c.requests) << c.message;
    EXPECT_EQ(sim::LastExec().count, c.execs) << c.message;
  }
}

// "/c " and the command must fit the child's command tail: on DOS 126
// characters, and a longer one is refused before anything is run.
TEST_F(RunCommandTest, ACommandLineLongerThanTheChildsTailIsRefused) {
  for (int length : {126, 127}) {
    SetUp();
    sim::SetLongestCommandTail(126);
    CopyAsciiz(("/c " + std::string(size_t(length - 3), 'x')).c_str(), commandLine);
    EXPECT_EQ(Run(), length == 126 ? -1 : 0) << length;
    EXPECT_EQ(sim::HandleOutput(2), length == 126 ? "" : "Command line too long: nothing run") << length;
    EXPECT_EQ(sim::LastExec().count, length == 126 ? 1 : 0) << length;
    EXPECT_TRUE(sim::ResizeRequests().empty() == (length == 127)) << length;
  }
}

}  // namespace
