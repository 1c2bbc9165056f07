#include <gtest/gtest.h>

#include <string>

#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"
#include "toolkit/switches.h"

namespace {

class SwitchesTest : public ::testing::Test {
 protected:
  // Also called directly by the table tests below, to give every case a fresh start.
  void SetUp() override {
    sim::Reset();
    static char name[] = "prog";
    static char* argv[] = {name, nullptr};
    StartProgram(1, argv);
    // Marker values: a miss must leave "before" and 42 standing, while a hit overwrites both.
    ValueText = Text("before");
    ValueNumber = 42;
    DefaultAddress = NodeAddress{};
  }

  // Replaces the tail that StartProgram built, so it has to come after SetUp.
  static void SetTail(std::string_view tail) { CommandTail() = Text(tail); }
  static std::string Tail() { return std::string(CommandTail().View()); }
};

TEST_F(SwitchesTest, FollowsTheWorkedExampleCallByCall) {
  SetTail(" /k:yn Continue? /t:y,10");
  // A miss even though "/k" is there: the whole name has to match.
  EXPECT_FALSE(FindSwitch("/KEYS", Anywhere, NoValue));
  EXPECT_EQ(ValueText.View(), "before");
  EXPECT_EQ(Tail(), " /k:yn Continue? /t:y,10");

  // An unquoted value is converted to uppercase, and a text value sets the number to 0. The cut
  // runs from the slash to the end of the value, so the blanks on both sides stay and the tail now
  // begins with two.
  EXPECT_TRUE(FindSwitch("/K", Anywhere, TextValue));
  EXPECT_EQ(ValueText.View(), "YN");
  EXPECT_EQ(ValueNumber, 0);
  EXPECT_EQ(Tail(), "  Continue? /t:y,10");

  EXPECT_TRUE(FindSwitch("/T", Anywhere, TextValue));
  EXPECT_EQ(ValueText.View(), "Y,10");
  EXPECT_EQ(Tail(), "  Continue? ");
}

// One call and the state expected after it. For a miss, value and number repeat the markers from
// SetUp and after repeats the tail.
struct FoundCase {
  const char* tail;
  const char* name;
  SwitchScope scope;
  ValueKind kind;
  bool found;
  const char* value;
  int32_t number;
  const char* after;
};

// Covers how far a value reaches. Digits stop at the first character that is not one, so "/s5x"
// reads 5 and leaves "x". Unquoted text stops at a blank or the next slash, and quoted text may
// hold both, with its case kept.
TEST_F(SwitchesTest, FindsReadsAndCutsOutSwitches) {
  // Hex values gain a "$" after the sign in ValueText, and eight digits fill the 32 bits, so
  // FFFFFFFF reads as -1. The switch area is the run of leading switches, and the text area begins
  // with the first character that belongs to none. In " /a /b text /c" the second slash is
  // therefore in the one and "/c" in the other. With "/bc" the area ends behind the "b", though a
  // name starting inside it may run past that point.
  const FoundCase cases[] = {
      {" /S:5", "/s", Anywhere, DecimalValue, true, "5", 5, " "},
      {" /S5", "/s", Anywhere, DecimalValue, true, "5", 5, " "},
      {" /s5x", "/S", Anywhere, DecimalValue, true, "5", 5, " x"},
      {" /s-5/c2", "/S", Anywhere, DecimalValue, true, "-5", -5, " /c2"},
      {" /s+12345", "/S", Anywhere, DecimalValue, true, "+12345", 12345, " "},
      {" /s:-32767", "/S", Anywhere, DecimalValue, true, "-32767", -32767, " "},
      {" /s007", "/S", Anywhere, DecimalValue, true, "007", 7, " "},
      {" /h:ff", "/H", Anywhere, HexValue, true, "$FF", 255, " "},
      {" /h-fF", "/H", Anywhere, HexValue, true, "-$FF", -255, " "},
      {" /h:FFFFFFFF", "/H", Anywhere, HexValue, true, "$FFFFFFFF", -1, " "},
      {" /h:7fffffffg", "/H", Anywhere, HexValue, true, "$7FFFFFFF", 2147483647, " g"},
      {" /KEYS", "/K", Anywhere, TextValue, true, "EYS", 0, " "},  // names match inside words
      {" either/k", "/K", Anywhere, TextValue, true, "", 0, " either"},
      {" /k:ab/set:X", "/K", Anywhere, TextValue, true, "AB", 0, " /set:X"},
      {" /k:-x", "/K", Anywhere, TextValue, true, "-X", 0, " "},
      {" /k:\"Yes No\" rest", "/K", Anywhere, TextValue, true, "Yes No", 0, "  rest"},
      {" /set:\"a\"\"b\"", "/SET", Anywhere, TextValue, true, "a\"b", 0, " "},
      {" /k:\"a /b\"", "/K", Anywhere, TextValue, true, "a /b", 0, " "},
      {" /k:\"\"\"\"", "/K", Anywhere, TextValue, true, "\"", 0, " "},
      {" /k\"x\"y", "/K", Anywhere, TextValue, true, "x", 0, " y"},  // the quote ends the value
      {" /KEYS:", "/KEYS", Anywhere, NoValue, true, "", 0, " "},
      {" /KEYSX", "/keys", Anywhere, NoValue, true, "", 0, " X"},
      {" /keys:x", "/KEYS", Anywhere, NoValue, true, "", 0, " x"},
      {" /s2 /s3", "/S", Anywhere, DecimalValue, true, "2", 2, "  /s3"},  // the first of two
      {" /s3 x", "/", Anywhere, TextValue, true, "S3", 0, " /s3 x"},       // the slash alone stays
      {" x /y:z/w", "/", Anywhere, TextValue, true, "Y:Z", 0, " x /y:z/w"},
      {" /a:1:2/3.4 x", "/A", Anywhere, AddressValue, true, "1:2/3.4", 0, "  x"},
      {" /l:1:2/3,4", "/L", Anywhere, AddressListValue, true, "1:2/3,4", 0, " "},
      {"", "/K", Anywhere, TextValue, false, "before", 42, ""},
      {"", "/", InSwitchArea, TextValue, false, "before", 42, ""},
      {"", "/", InTextArea, TextValue, false, "before", 42, ""},
      {" /k:x", "/T", Anywhere, TextValue, false, "before", 42, " /k:x"},
      {" /a /b text /c", "/C", InSwitchArea, NoValue, false, "before", 42, " /a /b text /c"},
      {" /a /b text /c", "/C", InTextArea, NoValue, true, "", 0, " /a /b text "},
      {" /a /b text /c", "/B", InSwitchArea, NoValue, true, "", 0, " /a  text /c"},
      {" /a /b text /c", "/A", InTextArea, NoValue, false, "before", 42, " /a /b text /c"},
      {" /a /bc", "/BC", InTextArea, NoValue, false, "before", 42, " /a /bc"},  // the text starts at c
      {" /a /bc", "/BC", InSwitchArea, NoValue, true, "", 0, " /a "},
      {" /a /", "/", InTextArea, TextValue, true, "", 0, " /a /"},
  };
  for (const FoundCase& c : cases) {
    // Restores the markers, so that a miss cannot pass or fail on what the previous case left.
    SetUp();
    SetTail(c.tail);
    EXPECT_EQ(FindSwitch(c.name, c.scope, c.kind), c.found) << c.tail << " " << c.name;
    EXPECT_EQ(ValueText.View(), c.value) << c.tail << " " << c.name;
    EXPECT_EQ(ValueNumber, c.number) << c.tail << " " << c.name;
    EXPECT_EQ(Tail(), c.after) << c.tail << " " << c.name;
  }
}

TEST_F(SwitchesTest, AnAbsentSwitchLeavesTheResultsOfTheLastHit) {
  SetTail(" /s12 /x:abc");
  ASSERT_TRUE(FindSwitch("/s", Anywhere, DecimalValue));
  EXPECT_FALSE(FindSwitch("/c", Anywhere, DecimalValue));
  // The same switch is absent the second time because the first hit cut it out.
  EXPECT_FALSE(FindSwitch("/s", Anywhere, DecimalValue));
  EXPECT_EQ(ValueText.View(), "12");
  EXPECT_EQ(ValueNumber, 12);
}

TEST_F(SwitchesTest, FillsTheAddressResults) {
  // With this default, "/a:7" supplies just the fourth number; the first three come from the
  // default and the last becomes AnyNumber.
  DefaultAddress = NodeAddress{0, 2, 5, 0, 0};
  SetTail(" /a:7 /l:1:2/3,4,.5");
  ASSERT_TRUE(FindSwitch("/A", Anywhere, AddressValue));
  EXPECT_EQ(SwitchAddress, (NodeAddress{0, 2, 5, 7, AnyNumber}));
  ASSERT_TRUE(FindSwitch("/L", Anywhere, AddressListValue));
  ASSERT_EQ(SwitchAddressList.Count, 3);
  // Within a list, an entry takes what it lacks from the one before it, not from DefaultAddress:
  // "1:2/3", then "4" as 1:2/4, then ".5" as 1:2/4.5.
  EXPECT_EQ(SwitchAddressList.Entries[2], (NodeAddress{0, 1, 2, 4, 5}));
  EXPECT_EQ(Tail(), "  ");
}

// The line is given without its line end.
struct FatalCase {
  const char* tail;
  const char* name;
  ValueKind kind;
  const char* line;
};

TEST_F(SwitchesTest, EndsTheProgramWithOneLineAndExitCode1) {
  // The wording depends on how far reading got. No sign or digit gives "missing number", with
  // nothing between the colons; a sign alone gives "numeric error". Five decimal digits outside
  // -32767..32767 are "too big", while a sixth digit, or a ninth in hex, is refused on length.
  // Number messages show the switch name in uppercase, and address messages show the value as
  // read.
  const FatalCase cases[] = {
      {" /s", "/s", DecimalValue, "/S:: missing number"},
      {" /s::5", "/s", DecimalValue, "/S:: missing number"},  // one colon at most
      {" /s/c", "/s", DecimalValue, "/S:: missing number"},
      {" /sx", "/s", DecimalValue, "/S:: missing number"},
      {" /s\"5\"", "/s", DecimalValue, "/S:: missing number"},  // numbers are never quoted
      {" /s99999", "/s", DecimalValue, "/S:99999: number is too big"},
      {" /s-32768", "/s", DecimalValue, "/S:-32768: number is too big"},
      {" /s123456", "/s", DecimalValue, "/S:123456: number is invalid or too big"},
      {" /s+", "/s", DecimalValue, "/S:+: numeric error"},
      {" /s- 5", "/s", DecimalValue, "/S:-: numeric error"},
      {" /h:123456789", "/h", HexValue, "/H:123456789: number is invalid or too big"},
      {" /h:-", "/h", HexValue, "/H:-$: numeric error"},
      {" /h:g", "/h", HexValue, "/H:: missing number"},
      {" /k:\"open", "/k", TextValue, "Missing closing quote in option"},
      {" /k:\"a\"\"", "/k", TextValue, "Missing closing quote in option"},
      {" /a:1:2", "/a", AddressValue, "Error in address: 1:2"},
      {" /a:\"1:2/3 x\"", "/a", AddressValue, "Error in address: 1:2/3 x"},
      {" /a", "/a", AddressValue, "Error in address: "},
      {" /l:1:2/3,x,4", "/l", AddressListValue, "Error in address list: 1:2/3,X,4"},
      {" /l:", "/l", AddressListValue, "Error in address list: "},
  };
  for (const FatalCase& c : cases) {
    SetUp();
    SetTail(c.tail);
    // The failing call ends the simulated program, and Run turns that into a status the loop can
    // check.
    int status = sim::Run([&] { FindSwitch(c.name, Anywhere, c.kind); });
    EXPECT_EQ(status, 1) << c.tail;
    // The last line is found by searching backward from just before the final line end. For
    // "ab\r\ncd\r\n", eight characters long, the search starts at 5, finds the line end at 2 and
    // takes the text from 4. With one line there is no earlier line end, and the text starts at 0.
    std::string console = sim::ConsoleLog();
    // The address parsers may have shown a lexical error before the line.
    std::string last = console.substr(console.rfind("\r\n", console.size() - 3) == std::string::npos
                                          ? 0
                                          : console.rfind("\r\n", console.size() - 3) + 2);
    EXPECT_EQ(last, std::string(c.line) + "\r\n") << c.tail;
  }
}

TEST_F(SwitchesTest, FailuresGoToTheOutputStreamAsBoundAndRunTheExitChain) {
  // Static so that the lambda below can set it without a capture, which a plain exit procedure
  // could not carry. The assignment after it clears the value a repeated run would find.
  static bool exitChainRan;
  exitChainRan = false;
  ExitProc = [] { exitChainRan = true; };
  static char buffer[512];
  // With Output bound to handle 1, the message must follow it there and leave the console empty.
  Output.BindToHandle(1, buffer);
  SetTail(" /s");
  EXPECT_EQ(sim::Run([] { FindSwitch("/s", Anywhere, DecimalValue); }), 1);
  EXPECT_EQ(sim::HandleOutput(1), "/S:: missing number\r\n");
  EXPECT_EQ(sim::ConsoleLog(), "");
  EXPECT_TRUE(exitChainRan);
}

TEST_F(SwitchesTest, RefusesACommandLineCutToFit) {
  static std::string longArgument(200, 'x');
  static char name[] = "prog";
  static char* argv[] = {name, longArgument.data(), nullptr};
  StartProgram(2, argv);
  // The overlong line is not reported by StartProgram, which returns normally above, but by the
  // first FindSwitch, whatever switch it looks for.
  EXPECT_EQ(sim::Run([] { FindSwitch("/?", Anywhere, NoValue); }), 1);
  EXPECT_EQ(sim::ConsoleLog(), "Command line too long\r\n");
}

}  // namespace
