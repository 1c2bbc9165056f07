/*
 * Exercises the stack of saved cursor shapes against a simulated BIOS, comparing the live shape
 * with CursorStackTop and CursorStack. Each test starts from a reset simulation, Output bound to
 * handle 1 and an empty stack. Overflow and underflow end the program, so those cases go through
 * sim::Run, which hands back the exit status.
 */
#include <gtest/gtest.h>

#include "dossupport/cursor.h"
#include "platform/bios.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"

namespace {

class CursorStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    // Static, so the storage given to Output still exists when the test body runs after SetUp.
    static char buffer[256];
    Output.BindToHandle(1, buffer);
    StartCursorStack();
  }
};

TEST_F(CursorStackTest, HideThenPopRestoresTheExactShape) {
  for (uint16_t shape : {uint16_t(0x0607), uint16_t(0x000D), uint16_t(0x0E0F)}) {
    bios::SetCursorShape(shape);
    HideCursor();
    EXPECT_EQ(bios::CursorShape(), HiddenCursorShape);
    PopCursor();
    EXPECT_EQ(bios::CursorShape(), shape) << std::hex << shape;
    EXPECT_EQ(CursorStackTop(), 0);
  }
}

TEST_F(CursorStackTest, NestedSavesComeBackMostRecentFirst) {
  bios::SetCursorShape(0x0607);
  PushCursor();
  // Changes the shape without saving it; PushCursor and HideCursor supply the two entries counted
  // below.
  SetCursorShape(0x000D);
  HideCursor();
  EXPECT_EQ(CursorStackTop(), 2);
  PopCursor();
  EXPECT_EQ(bios::CursorShape(), 0x000D);
  PopCursor();
  EXPECT_EQ(bios::CursorShape(), 0x0607);
}

TEST_F(CursorStackTest, TwentySavesFitAndTheTwentyFirstOverflows) {
  bios::SetCursorShape(0x0607);
  int status = sim::Run([] {
    for (int i = 0; i < CursorStackDepth; ++i) HideCursor();
    EXPECT_EQ(CursorStackTop(), CursorStackDepth);
    HideCursor();
  });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(sim::HandleOutput(1), "\aCursor stack overflow\r\n");
  EXPECT_EQ(sim::ConsoleLog(), "<WINDOW 1,1,80,24>");
  EXPECT_EQ(bios::CursorShape(), HiddenCursorShape);  // the failing push changed nothing
  // The bottom entry still holds the first saved shape, so the extra push did not wrap round onto
  // it.
  EXPECT_EQ(CursorStack[0], 0x0607);
}

TEST_F(CursorStackTest, PopOfAnEmptyStackUnderflowsWithoutChangingTheShape) {
  bios::SetCursorShape(0x0607);
  // A width of 132 shows that the window set on the error path follows the screen's columns.
  sim::SetScreen(132, 8448);
  int status = sim::Run([] {
    HideCursor();
    PopCursor();
    PopCursor();
  });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(sim::HandleOutput(1), "\aCursor stack underflow\r\n");
  EXPECT_EQ(sim::ConsoleLog(), "<WINDOW 1,1,132,24>");
  EXPECT_EQ(bios::CursorShape(), 0x0607);
}

TEST_F(CursorStackTest, StartUpEmptiesTheStack) {
  HideCursor();
  StartCursorStack();
  EXPECT_EQ(sim::Run([] { PopCursor(); }), 255);
}

}  // namespace
