/*
 * Covers number parsing, trimming, screen height, multitasker detection, time-slice release and
 * the start and end of the DOS utility layer. The simulation supplies the DOS version, screen,
 * ticks and multitasker answers, and SetUp resets it for each test. Multitasker is a global that
 * DetectEnvironment sets and ReleaseTimeSlice reads, so tests that need a certain kind assign it
 * themselves. Code that may end the program runs inside sim::Run.
 */
#include <gtest/gtest.h>

#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "platform/dosservices.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"

namespace {

class DosUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

// One parse and its expected result. Code 0 is success, a positive code a failed conversion, -16 a
// value below min and -1 one above max; with a nonzero code the value is 0.
struct ParseCase {
  const char* text;
  int32_t min, max;
  int16_t code;
  int32_t value;
};

TEST_F(DosUtilityTest, ParseLongGivesItsResultCodes) {
  const ParseCase cases[] = {
      {"", 1, 10, 0, 0},                       // empty is a valid 0 whatever the bounds
      {"2147483647", 0, 2147483647, 0, 2147483647},
      {"2147483648", 0, 2147483647, 10, 0},    // ten digits above the largest: the length
      {"-2147483648", -2147483647 - 1, 0, 11, 0},
      {"12345678901", 0, 2147483647, 1, 0},    // more than ten characters after the sign
      {"+0000000007", 0, 100, 0, 7},
      {"abc", 0, 100, 1, 0},
      {"abc", 1, 100, -16, 0},                 // a failed conversion is 0, below min
      {" 12", 0, 100, 0, 12},
      {"12 ", 0, 100, 3, 0},
      {"$1F", 0, 100, 0, 31},
      {"-$FF", -1000, 0, 0, -255},
      {"$FFFFFFFF", -10, 10, 0, -1},           // hexadecimal uses all 32 bits
      {"+", 0, 100, 2, 0},                     // a lone sign: the position past the end
      {"5 ", 0, 100, 2, 0},
      {"0", 1, 117951676, -16, 0},
      {"117951677", 1, 117951676, -1, 0},
      {"117951676", 1, 117951676, 0, 117951676},
      {"-5", -10, 10, 0, -5},
  };
  for (const ParseCase& c : cases) {
    // No row expects 99, so a result that ParseLong left unwritten would show up.
    int32_t value = 99;
    int16_t code = 99;
    ParseLong(Text(c.text), value, code, c.min, c.max);
    EXPECT_EQ(code, c.code) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST_F(DosUtilityTest, ParseByteChangesTheByteOnlyOnSuccess) {
  struct {
    const char* text;
    int16_t code;
    uint8_t b;
  } cases[] = {{"256", -1, 7}, {"-1", -16, 7}, {"255", 0, 255}, {"x", 1, 7}, {"0", 0, 0}};
  for (const auto& c : cases) {
    // Rows with a nonzero code expect this 7 back, which tells an untouched byte from one set to
    // 0.
    uint8_t b = 7;
    int16_t code = 99;
    ParseByte(Text(c.text), b, code);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
  }
}

TEST_F(DosUtilityTest, TrimmingTakesOnlyBlanks) {
  Text s("  a  ");
  TrimRight(s);
  EXPECT_EQ(s, "  a");
  TrimLeft(s);
  EXPECT_EQ(s, "a");
  // With nothing but blanks the trimming has to stop at the end of the text, here at the full 255
  // characters.
  Text blanks(std::string(255, ' '));
  TrimLeft(blanks);
  EXPECT_TRUE(blanks.Empty());
  // The outer tabs stop the trimming, so the blanks behind them stay too.
  Text tabs("\t a \t");
  Trim(tabs);
  EXPECT_EQ(tabs, "\t a \t");
  Text mixed(" ab\x81z9 ");
  TrimUpper(mixed);
  EXPECT_EQ(mixed, "AB\x81Z9");
}

TEST_F(DosUtilityTest, LongToStrWritesSignAndDigitsOnly) {
  EXPECT_EQ(LongToStr(0), "0");
  EXPECT_EQ(LongToStr(-42), "-42");
  EXPECT_EQ(LongToStr(2147483647), "2147483647");
  // Written as a subtraction because 2147483648 does not fit in 32 signed bits; for the same
  // reason this value cannot be negated before its digits are taken.
  EXPECT_EQ(LongToStr(-2147483647 - 1), "-2147483648");
}

TEST_F(DosUtilityTest, ScreenRowsGivesTheHeightClass) {
  struct {
    uint8_t columns;
    uint16_t pageBytes;
    uint8_t rows;
  } cases[] = {{80, 4096, 25}, {80, 8192, 50}, {80, 3840, 12}, {80, 6912, 43}, {40, 2048, 25}, {0, 4096, 25}};
  for (const auto& c : cases) {
    sim::SetScreen(c.columns, c.pageBytes);
    EXPECT_EQ(ScreenRows(), c.rows) << int(c.columns) << "x" << c.pageBytes;
  }
}

TEST_F(DosUtilityTest, DetectEnvironmentTellsTheMultitaskers) {
  DetectEnvironment();
  EXPECT_EQ(Multitasker, mkDos);
  EXPECT_EQ(DosMajor, 6);
  // The answers pile up from here on, so the order of the steps also checks precedence: DESQview
  // wins over Windows, and DOS version 20 wins over both.
  sim::SetWindowsAnswer(0);
  DetectEnvironment();
  EXPECT_EQ(Multitasker, mkWindows);
  sim::SetDesqViewAnswer(0x02);
  DetectEnvironment();
  EXPECT_EQ(Multitasker, mkDesqView);
  sim::SetDosVersion(20, 30);
  DetectEnvironment();
  EXPECT_EQ(Multitasker, mkOs2);
}

TEST_F(DosUtilityTest, ReleaseTimeSliceWaitsForTheIdleThreshold) {
  InstallTickHook();
  Multitasker = mkDos;
  SetIdleThreshold(3);
  ReleaseTimeSlice();
  EXPECT_EQ(sim::Idle().dosIdle, 0);
  sim::AdvanceTicks(3);
  ReleaseTimeSlice();
  EXPECT_EQ(sim::Idle().dosIdle, 1);
  ReleaseTimeSlice();  // the counter started again from 0 (plus the tick the idle call let pass)
  EXPECT_EQ(sim::Idle().dosIdle, 1);
  // With a threshold of 0 each call releases at once, so the count goes from 1 to 3.
  SetIdleThreshold(0);
  ReleaseTimeSlice();
  ReleaseTimeSlice();
  EXPECT_EQ(sim::Idle().dosIdle, 3);
}

TEST_F(DosUtilityTest, ReleaseTimeSliceCallsTheMultitaskersOwnService) {
  InstallTickHook();
  SetIdleThreshold(0);
  // OS/2 and Windows share one release service, hence 2 calls below; DESQview has its own, and
  // mkUnknown releases nothing.
  for (MultitaskerKind kind : {mkOs2, mkWindows, mkDesqView, mkUnknown}) {
    Multitasker = kind;
    ReleaseTimeSlice();
  }
  sim::IdleCalls calls = sim::Idle();
  EXPECT_EQ(calls.dosIdle, 0);
  EXPECT_EQ(calls.releaseSlice, 2);
  EXPECT_EQ(calls.desqViewPause, 1);
}

TEST_F(DosUtilityTest, DosTwoIsRefusedWithTheBreakStateAsFound) {
  sim::SetDosVersion(2, 11);
  dos::SetBreakCheck(true);
  int status = sim::Run([] {
    // Installed before the version test refuses, so the last check shows that ending the program
    // removes the hook again.
    InstallTickHook();
    StartDosUtility(DosUtilityStart::Full);
    SetBreakCheck(false);  // never reached
  });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(sim::ConsoleLog(), "\aThis program requires DOS version 3 or higher.\r\n");
  EXPECT_TRUE(dos::GetBreakCheck());
  EXPECT_FALSE(sim::UserTickHooked());
}

TEST_F(DosUtilityTest, BreakCheckIsRestoredAtTheEnd) {
  dos::SetBreakCheck(true);
  // Still mkUnknown after the run, which shows that this way of starting does not detect the
  // environment.
  Multitasker = mkUnknown;
  int status = sim::Run([] {
    StartDosUtility(DosUtilityStart::WithoutVersionTest);
    SetBreakCheck(false);
    Halt(4);
  });
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(dos::GetBreakCheck());
  EXPECT_EQ(Multitasker, mkUnknown);
}

TEST_F(DosUtilityTest, NorepStartTestsNoVersion) {
  sim::SetDosVersion(2, 0);
  int status = sim::Run([] { StartDosUtility(DosUtilityStart::WithoutVersionTest); });
  // sim::Run gives -1 when the code returns without ending the program.
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sim::ConsoleLog(), "");
}

}  // namespace
