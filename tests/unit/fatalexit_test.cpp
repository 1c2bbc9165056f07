/*
 * Runs FatalExit in the simulation and checks that its text reaches handle 2 and not handle 1.
 */
#include <gtest/gtest.h>

#include "lapse/fatalexit.h"
#include "platform/sim/sim.h"

namespace {

TEST(FatalExitTest, WritesTheTextWithoutALineEndAndEndsWithZero) {
  sim::Reset();
  EXPECT_EQ(sim::Run([] { FatalExit("No COMSPEC= in environment"); }), 0);
  EXPECT_EQ(sim::HandleOutput(2), "No COMSPEC= in environment");
  EXPECT_EQ(sim::HandleOutput(1), "");
}

}  // namespace
