/*
 * Checks which characters console::ReadKey returns for keystrokes queued in the simulator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/sim/sim.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_F(ConsoleTest, ReadKeyGivesAnExtendedKeyAsTwoCharacters) {
  sim::PushKey(0, 59);
  // With both bytes zero, one character 3 is read, not a pair.
  sim::PushKey(0, 0);
  sim::PushKey('z', 44);
  std::string read;
  while (console::KeyPressed()) read += std::to_string(console::ReadKey()) + " ";
  EXPECT_EQ(read, "0 59 3 122 ");
}

}  // namespace
