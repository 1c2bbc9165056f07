#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"

namespace {

// Starts a program with args after its name, as the shell hands them over.
void StartWith(std::vector<std::string> args) {
  static std::vector<std::string> kept;
  static std::vector<char*> argv;
  kept = std::move(args);
  kept.insert(kept.begin(), "prog");
  argv.clear();
  for (std::string& a : kept) argv.push_back(a.data());
  argv.push_back(nullptr);
  StartProgram(int(kept.size()), argv.data());
}

class CommandTailTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_F(CommandTailTest, IsFormedFromTheArguments) {
  struct {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{}, ""},
      {{"/s5"}, " /s5"},
      {{"a", "b", "/c:3"}, " a b /c:3"},
      {{"/k:Yes No"}, " /k:\"Yes No\""},           // the quote goes after the colon
      {{"Yes No"}, " \"Yes No\""},
      {{""}, " \"\""},
      {{"/kYes No"}, " \"/kYes No\""},             // no colon: around the whole
      {{"/k Yes:No"}, " \"/k Yes:No\""},           // the colon comes after the blank
      {{"x /k:a b"}, " \"x /k:a b\""},             // not a switch: around the whole
      {{"/k:\"a b\""}, " /k:\"a b\""},             // DOS quoting kept as typed
      {{"say \"hi\" now"}, " say \"hi\" now"},
      {{"/k:", "tab\there"}, " /k: tab\there"},    // only the blank 20h is a blank
  };
  for (const auto& c : cases) {
    StartWith(c.args);
    EXPECT_EQ(CommandTail().View(), c.tail) << c.tail;
    EXPECT_FALSE(CommandTailOverflowed()) << c.tail;
  }
}

// For a command line to the shell (LAPSE): several words each quoted where
// the shell would read anything into it; one argument a command line.
TEST_F(CommandTailTest, ArgumentsTakenAsShellWords) {
  struct {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{"cp", "a b", "c"}, " cp 'a b' c"},
      {{"echo", "a$(id)b", "`id`", "\\", "*", ";", "~", "#"}, " echo 'a$(id)b' '`id`' '\\' '*' ';' '~' '#'"},
      {{"echo", "it's"}, " echo 'it'\\''s'"},
      {{"echo", "", "\"a\""}, " echo '' '\"a\"'"},
      {{"x", "AZaz09_@%+=:,./-"}, " x AZaz09_@%+=:,./-"},
      // The first word is the command's name, never an assignment or a
      // reserved word; the same words later stand bare.
      {{"A=1", "B=2"}, " 'A=1' B=2"},
      {{"if", "then"}, " 'if' then"},
      {{"time", "x"}, " 'time' x"},
      {{"iff", "x"}, " iff x"},
      {{"make >log"}, " \"make >log\""},  // one argument: a command line
      {{"/x:a b"}, " \"/x:a b\""},          // with no switch in it
      {{"a$(id)b"}, " a$(id)b"},
      {{""}, " \"\""},
  };
  for (const auto& c : cases) {
    StartWith(c.args);
    TakeArgumentsAsShellWords();
    EXPECT_EQ(CommandTail().View(), c.tail) << c.tail;
  }
  StartWith({"a b"});  // each start reads them as DOS text again
  EXPECT_FALSE(ArgumentsAreShellWords());
}

TEST_F(CommandTailTest, HoldsAtMost127CharactersAndTellsWhenCut) {
  StartWith({std::string(126, 'a')});
  EXPECT_EQ(CommandTail().Length(), 127);
  EXPECT_FALSE(CommandTailOverflowed());

  StartWith({std::string(126, 'a'), "b"});
  EXPECT_EQ(CommandTail().View(), " " + std::string(126, 'a'));
  EXPECT_TRUE(CommandTailOverflowed());

  StartWith({std::string(125, 'a') + " b"});  // the closing quote no longer fits
  EXPECT_EQ(CommandTail().Length(), 127);
  EXPECT_TRUE(CommandTailOverflowed());
}

TEST_F(CommandTailTest, EachStartBuildsItAnewWithTheDefaultCapacity) {
  StartWith({"first"});
  SetCommandTailCapacity(252);
  StartWith({std::string(200, 'x')});
  EXPECT_TRUE(CommandTailOverflowed());  // the capacity is 127 again

  StartWith({"/x"});
  CommandTail().Delete(1, 3);
  StartWith({std::string(200, 'x')});
  SetCommandTailCapacity(252);
  EXPECT_EQ(CommandTail().Length(), 201);
  EXPECT_FALSE(CommandTailOverflowed());

  StartWith({std::string(300, 'x')});
  SetCommandTailCapacity(1000);  // no more than a text holds
  EXPECT_EQ(CommandTail().Length(), 255);
  EXPECT_TRUE(CommandTailOverflowed());
}

}  // namespace
