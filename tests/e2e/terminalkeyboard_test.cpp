#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/keypairs.h"

namespace {

using e2e::KeyPairs;
using e2e::PairsRead;

// The keyboard on a real pseudo-terminal: what a terminal sends arrives as
// the PC's pairs, untranslated by the terminal's line discipline.
TEST(TerminalKeyboardTest, DecodesWhatTheTerminalSends) {
  e2e::Terminal terminal(KeyPairs, {"11"});
  ASSERT_TRUE(terminal.WaitFor("READY"));
  terminal.Send("\x1bOP"        // F1
                "\x1b[1;5D"     // Ctrl+Left
                "\xc3\xa9"      // e acute
                "\x7f"          // the erase character: Backspace
                "\x03"          // Ctrl+C, no signal
                "\r"            // Enter, not turned into LF
                "\x13"          // Ctrl+S, no flow control
                "\x1bx"         // Alt+X
                "\x1b[24~");    // F12, no row
  ASSERT_TRUE(terminal.WaitFor("0 134"));
  terminal.Send("\x1b");  // a lone Esc, known by the silence after it
  ASSERT_TRUE(terminal.WaitFor("27 0"));
  terminal.Send("a");
  ASSERT_EQ(terminal.Wait(), 0) << terminal.Screen();
  std::vector<std::string> expected = {"0 59", "0 115", "130 0", "8 0", "3 0", "13 0",
                                       "19 0", "0 45",  "0 134", "27 0", "97 0"};
  EXPECT_EQ(PairsRead(terminal.Screen()), expected);
}

TEST(TerminalKeyboardTest, ASignalLeavesTheTerminalAsItWas) {
  e2e::Terminal terminal("/bin/sh", {"-c", "read go; exec " + KeyPairs + " 5"});
  std::string before = terminal.Settings();
  terminal.Send("go\r");
  ASSERT_TRUE(terminal.WaitFor("READY"));
  EXPECT_NE(terminal.Settings(), before);  // in key mode now
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.Wait(), 128 + SIGTERM);
  EXPECT_EQ(terminal.Settings(), before);
}

TEST(TerminalKeyboardTest, StandardInputStandsInWithoutATerminal) {
  e2e::RunOptions options;
  options.input = "\x1bOP" "a\xc3\xa9";
  e2e::Result result = e2e::Run(KeyPairs, {"3"}, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "READY\r\n0 59\r\n97 0\r\n130 0\r\n");
}

}  // namespace
