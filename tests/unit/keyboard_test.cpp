/*
 * Feeds keystrokes to the simulated keyboard and checks how they are split into character and scan
 * code, and when input counts as finished.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim.h"
#include "prym/keyboard.h"
#include "prym/keynames.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_F(KeyboardTest, ReadKeyPressSplitsCharactersFromExtendedKeys) {
  sim::PushKey('a', 30);
  sim::PushKey(0, 59);
  sim::PushKey(0, 0);  // Ctrl+Break
  EXPECT_TRUE(KeyAvailable());
  EXPECT_TRUE(KeyAvailable());  // looking does not consume
  KeyPress a = ReadKeyPress();
  EXPECT_EQ(a.AsciiCode, 'a');
  // A plain character gives up its scan code, so 30 does not come through.
  EXPECT_EQ(a.ScanCode, 0);
  KeyPress f1 = ReadKeyPress();
  EXPECT_EQ(f1.AsciiCode, 0);
  EXPECT_EQ(f1.ScanCode, 59);
  KeyPress ctrlBreak = ReadKeyPress();
  // The pair 0, 0 is turned into character 3, the same as Ctrl+C.
  EXPECT_EQ(ctrlBreak.AsciiCode, 3);
  EXPECT_EQ(ctrlBreak.ScanCode, 0);
  EXPECT_EQ(KeyNameOf(ctrlBreak.AsciiCode, ctrlBreak.ScanCode).View(), "CTRLC");
  EXPECT_FALSE(KeyAvailable());
}

TEST_F(KeyboardTest, KeysCanComeUntilAnEndedInputIsEmpty) {
  EXPECT_TRUE(KeysCanCome());
  // Keys already waiting still count; the answer turns false once the last one is read.
  sim::SetKeyboardCanDeliver(false);
  sim::PushKey('x');
  EXPECT_TRUE(KeysCanCome());
  ReadKeyPress();
  EXPECT_FALSE(KeysCanCome());
}

}  // namespace
