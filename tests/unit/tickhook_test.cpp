#include <gtest/gtest.h>

#include <string>

#include "dossupport/tickhook.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"

namespace {

class TickHookTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_F(TickHookTest, CountersAdvanceOnePerTickAndResetAlone) {
  InstallTickHook();
  sim::AdvanceTicks(5);
  for (int k = 1; k <= TickCounterCount; ++k) EXPECT_EQ(ReadTickCounter(k), 5) << k;
  ResetTickCounter(3);
  sim::AdvanceTicks(2);
  EXPECT_EQ(ReadTickCounter(3), 2);
  EXPECT_EQ(ReadTickCounter(4), 7);
}

TEST_F(TickHookTest, ACounterWrapsFromLargestToSmallest) {
  InstallTickHook();
  sim::AdvanceTicks(0x7FFFFFFF);
  EXPECT_EQ(ReadTickCounter(1), 0x7FFFFFFF);
  sim::AdvanceTicks(1);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(ReadTickCounter(1), -2147483647 - 1);
}

std::string order;
ExitProcedure savedFirst = nullptr;
ExitProcedure savedSecond = nullptr;
void FirstExit() {
  order += "first ";
  // Without this the hook's own exit procedure, saved here, would not get its turn.
  ExitProc = savedFirst;
}
void SecondExit() {
  // Records that the hook is still in place while later-installed procedures run.
  order += sim::UserTickHooked() ? "second(hooked) " : "second(unhooked) ";
  ExitProc = savedSecond;
}

TEST_F(TickHookTest, ExitChainRunsLastInstalledFirstAndGivesTheHookBack) {
  order.clear();
  int status = sim::Run([] {
    InstallTickHook();
    savedFirst = ExitProc;
    ExitProc = FirstExit;
    savedSecond = ExitProc;
    ExitProc = SecondExit;
    RunError(IoFailure::Write, "the standard output", 28);
  });
  EXPECT_EQ(status, 101);
  EXPECT_EQ(order, "second(hooked) first ");
  EXPECT_FALSE(sim::UserTickHooked());
  EXPECT_EQ(ExitProc, nullptr);
  EXPECT_EQ(sim::HandleOutput(2), "Runtime error 101: cannot write the standard output: No space left on device\r\n");
}

TEST_F(TickHookTest, CountersStopWhenTheHookIsGone) {
  sim::Run([] {
    InstallTickHook();
    sim::AdvanceTicks(4);
    Halt(0);
  });
  sim::AdvanceTicks(10);
  // The counter keeps its last value instead of returning to 0.
  EXPECT_EQ(ReadTickCounter(1), 4);
}

}  // namespace
