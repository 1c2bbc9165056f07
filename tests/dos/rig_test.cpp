// The DOS run-time and the DOSBox rig, proven in DOSBox with the rig's own
// tools and PROBE: start-up, handles, exit codes, 64-bit division and block
// moves of the run-time; keys put into the BIOS buffer, the text screen, the
// interrupt vectors, CAPTURE and LEVEL.BAT of the rig.
//
// A case is a row of a table: a name, a batch file, its input files, the
// files it must leave (and pairs that must match). All rows of a table run
// in one DOSBox run; a new group is a table of its own and a TEST_P suite
// over it, as RigTest is (the suite's programs are in C:\ beside the tools,
// as PRYM.COM and the like).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdint>
#include <string>

#include "tests/dos/dosbox.h"

namespace {

using dosrig::Case;

// What PROBE DIVU and DIVS write, computed here by the host's own division.
std::string Quotients(uint64_t a, uint64_t b) {
  return std::to_string(a / b) + " " + std::to_string(a % b) + "\r\n";
}
std::string SignedQuotients(int64_t a, int64_t b) {
  return std::to_string(a / b) + " " + std::to_string(a % b) + "\r\n";
}

// Dividends and divisors that take each path of the division: both within
// 32 bits, a 64-bit dividend over a 32-bit divisor, divisors above 32 bits,
// a divisor above the dividend, equal operands, the largest values.
struct Division {
  uint64_t a;
  uint64_t b;
};
constexpr Division Divisions[] = {
    {100, 7},
    {UINT64_MAX, 10},
    {UINT64_MAX, 0x100000001},
    {0x123456789ABCDEF0, 0xFFFFFFFF},
    {0x8000000000000000, 0x8000000000000001},
    {0xFFFFFFFF00000000, 0xFFFFFFFF00000000},
    {1, UINT64_MAX},
};
struct SignedDivision {
  int64_t a;
  int64_t b;
};
constexpr SignedDivision SignedDivisions[] = {
    {-7, 2}, {7, -2}, {-7, -2}, {INT64_MIN, 1}, {INT64_MIN, 3}, {INT64_MAX, -0x100000000}, {-1, INT64_MAX},
};

Case DivisionCase() {
  Case c{"SixtyFourBitDivisionAsTheHostDividesIt", "", {}, {}, {}};
  std::string unsignedExpected, signedExpected;
  for (const Division& d : Divisions) {
    c.batch += "PROBE DIVU " + std::to_string(d.a) + " " + std::to_string(d.b) + " >>DIVU.TXT\n";
    unsignedExpected += Quotients(d.a, d.b);
  }
  for (const SignedDivision& d : SignedDivisions) {
    c.batch += "PROBE DIVS " + std::to_string(d.a) + " " + std::to_string(d.b) + " >>DIVS.TXT\n";
    signedExpected += SignedQuotients(d.a, d.b);
  }
  c.expected = {{"DIVU.TXT", unsignedExpected}, {"DIVS.TXT", signedExpected}};
  return c;
}

Case LevelCase() {
  Case c{"LevelBatchWritesEveryErrorlevelInDecimal", "", {}, {}, {}};
  for (int level : {0, 1, 9, 10, 99, 100, 127, 128, 200, 254, 255}) {
    const std::string file = "L" + std::to_string(level) + ".TXT";
    c.batch += "PROBE EXIT " + std::to_string(level) + "\nCALL \\LEVEL.BAT " + file + "\n";
    c.expected.push_back({file, std::to_string(level) + "\r\n"});
  }
  return c;
}

// /M leaves the program one paragraph less than the linker script says it
// needs, then enough (the child's environment block takes a few more).
Case ProgramMemoryCase() {
  const unsigned long need =
      dosrig::ElfSymbol(dosrig::BuildDir() + "/tools/PROBE.COM.elf", "__program_paragraphs");
  auto hex = [](unsigned long paragraphs) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%lX", paragraphs);
    return std::string(digits);
  };
  return {"StartupRefusesLessMemoryThanTheProgramNeeds",
          "CAPTURE /M:" + hex(need - 1) + " /1:SMALL.TXT /2:SMALLERR.TXT SMALLX.TXT \\PROBE.COM OUT ran\n"
          "CAPTURE /M:" + hex(need + 0x20) + " /1:ENOUGH.TXT /2:ENOUGERR.TXT ENOUGHX.TXT \\PROBE.COM OUT ran\n",
          {},
          {{"SMALL.TXT", ""},
           {"SMALLERR.TXT", "Not enough memory for this program.\r\n"},
           {"SMALLX.TXT", "255\r\n"},
           {"ENOUGH.TXT", "ran\r\n"},
           {"ENOUGERR.TXT", ""},
           {"ENOUGHX.TXT", "0\r\n"}},
          {}};
}

const std::string SixteenKeys = "1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61";

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

const std::vector<Case>& RigCases() {
  static const std::vector<Case> cases = {
      {"HelloOnHandleOneAndTheExitCodeThroughAnErrorlevelChain",
       "PROBE OUT hello ERR oops EXIT 3 OUT unreached >OUT.TXT\n"
       "IF ERRORLEVEL 4 GOTO high\n"
       "IF ERRORLEVEL 3 GOTO three\n"
       "ECHO below 3>LEVEL.TXT\n"
       "GOTO end\n"
       ":high\n"
       "ECHO above 3>LEVEL.TXT\n"
       "GOTO end\n"
       ":three\n"
       "ECHO three>LEVEL.TXT\n"
       ":end\n",
       {},
       {{"OUT.TXT", "hello\r\n"}, {"LEVEL.TXT", "three\r\n"}},
       {}},
      {"CaptureCatchesBothHandlesAndTheExitCode",
       "CAPTURE /1:OUT.TXT /2:ERR.TXT EXIT.TXT \\PROBE.COM OUT a ERR b OUT c EXIT 7\n"
       "CALL \\LEVEL.BAT LEVEL.TXT\n",
       {},
       {{"OUT.TXT", "a\r\nc\r\n"}, {"ERR.TXT", "b\r\n"}, {"EXIT.TXT", "7\r\n"}, {"LEVEL.TXT", "0\r\n"}},
       {}},
      {"CaptureReportsAProgramItCannotRun",
       "CAPTURE /2:ERR.TXT EXIT.TXT \\CAPTURE.COM INNER.TXT NOSUCH.COM\n",
       {},
       {{"ERR.TXT", "CAPTURE: cannot run NOSUCH.COM (DOS error 2)\r\n"}, {"EXIT.TXT", "1\r\n"}},
       {}},
      LevelCase(),
      // DIRTY leaves A5h bytes where the next PROBE's .bss lies; the static
      // object's constructor counts into .bss, so a clear after the
      // constructors would show as 0 constructions.
      {"StartupClearsBssThenRunsConstructorsWithTheStackAfterBss",
       "PROBE DIRTY\nPROBE STATE >STATE.TXT\n",
       {},
       {{"STATE.TXT",
         "constructed 1 time(s) in this segment\r\n.bss: 0 non-zero bytes\r\nstack: after .bss\r\n"}},
       {}},
      ProgramMemoryCase(),
      DivisionCase(),
      {"MemmoveCopiesOverlappingBytesBothWays",
       "PROBE MOVE >MOVE.TXT\n",
       {},
       {{"MOVE.TXT", "up: 0101234589\r\ndown: 3456789789\r\n"}},
       {}},
      {"KeysPutIntoTheBufferAreReadBackInOrder",
       "KEYFEED 1559 314E 011B 3B00 1C0D\n"
       "PROBE WAITING KEYS 5 WAITING >KEYS.TXT\n",
       {},
       {{"KEYS.TXT", "a key waiting\r\n1559\r\n314E\r\n011B\r\n3B00\r\n1C0D\r\nno key waiting\r\n"}},
       {}},
      {"KeyfeedRefusesTheSixteenthKeyAndKeepsFifteen",
       "CAPTURE /2:ERR.TXT X.TXT \\KEYFEED.COM " + SixteenKeys + "\n"
       "PROBE KEYS 15 WAITING >KEYS.TXT\n",
       {},
       {{"ERR.TXT", "KEYFEED: the keyboard buffer is full at key 16 (1E61)\r\n"},
        {"X.TXT", "1\r\n"},
        {"KEYS.TXT", Repeated("1E61\r\n", 15) + "no key waiting\r\n"}},
       {}},
      {"ScreenDumpSeesWhatInt10hWrote",
       "CLS\nPROBE SCREEN 3 5 Hello SCREEN 24 70 end\nSCRDUMP SCREEN.TXT\n",
       {},
       {{"SCREEN.TXT", dosrig::Screen({"", "", "", "     Hello", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                      "", "", "", "", "", "", std::string(70, ' ') + "end"})}},
       {}},
      {"AHookedVectorIsGivenBack",
       "VECDUMP BEFORE.TXT\nPROBE HOOK >HOOK.TXT\nVECDUMP AFTER.TXT\n",
       {},
       {{"HOOK.TXT", "hooked, 3 ticks counted, given back\r\n"}},
       {{"BEFORE.TXT", "AFTER.TXT"}}},
      // INT 60h, free for programs, is 0000:0000 in DOSBox.
      {"VecdumpSeesAVectorThatWasChanged",
       "VECDUMP A.TXT 60\nPROBE SETVEC 60 1234:5678\nVECDUMP B.TXT 60 0\nPROBE SETVEC 60 0000:0000\nVECDUMP C.TXT 60\n",
       {},
       {{"A.TXT", "60 0000:0000\r\n"}, {"B.TXT", "60 1234:5678\r\n00 F000:1060\r\n"}, {"C.TXT", "60 0000:0000\r\n"}},
       {}},
      // What PRYM's master environment search will find: the root command
      // processor is its own parent; COMMAND /C puts a second one between.
      {"ThePrefixChainEndsAtTheRootShell",
       "PROBE PSPS >DIRECT.TXT\nCOMMAND /C PROBE PSPS >SECOND.TXT\n",
       {},
       {{"DIRECT.TXT", "prefix 0: environment 128 bytes\r\nprefix 1: environment 1088 bytes, its own parent\r\n"},
        {"SECOND.TXT",
         "prefix 0: environment 128 bytes\r\nprefix 1: environment 128 bytes\r\n"
         "prefix 2: environment 1088 bytes, its own parent\r\n"}},
       {}},
  };
  return cases;
}

class RigTest : public testing::TestWithParam<Case> {};

TEST_P(RigTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(RigCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, RigTest, testing::ValuesIn(RigCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

// The time limit holds: a case waiting for a key nobody types ends the run
// and fails the group, naming the last case that finished. The limit leaves
// a cold DOSBox on a loaded machine the time to start and run the first
// case; the run ends at the limit, DOSBox killed then and its files read
// back in well under ten seconds more.
TEST(RigTimeLimit, AHangingCaseFailsTheGroupInsteadOfStallingIt) {
  const std::vector<Case> group = {
      {"First", "PROBE OUT first >OUT.TXT\n", {}, {}, {}},
      {"Hangs", "PROBE KEYS 1\n", {}, {}, {}},
  };
  const auto limit = std::chrono::seconds(30);
  const auto start = std::chrono::steady_clock::now();
  const dosrig::GroupOutcome outcome = dosrig::RunGroup(group, limit);
  EXPECT_LT(std::chrono::steady_clock::now() - start, limit + std::chrono::seconds(10));
  EXPECT_EQ(outcome.failure, "DOSBox did not end within 30 s: a case hangs (the last case that finished: First)");
  ASSERT_EQ(outcome.cases.size(), 2u);
  EXPECT_TRUE(outcome.cases[0].finished);
  EXPECT_FALSE(outcome.cases[1].finished);
}

}  // namespace
