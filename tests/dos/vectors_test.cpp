// Every interrupt vector as it was before each program, whatever its end:
// VECDUMP writes all 256 before the run and after it, and the two dumps
// must match. The ends: a normal one, a fatal message, a run-time error (a
// standard handle CAPTURE closed), the DOS version refused, and, through
// ENDS, a Ctrl-C and a critical error, which DOSBox itself never raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos/dosbox.h"

namespace {

using dosrig::Case;

// Both file lists have the same type, so a swap compiles: callers pass expected files before
// inputs, while Case takes inputs first. Each run has to end in a newline, since the second
// VECDUMP is appended directly to it. The last member pairs the two dumps for comparison.
Case Around(const std::string& name, const std::string& run, dosrig::Files expected, dosrig::Files inputs = {}) {
  return {name, "VECDUMP BEFORE.TXT\n" + run + "VECDUMP AFTER.TXT\n", std::move(inputs), std::move(expected),
          {{"BEFORE.TXT", "AFTER.TXT"}}};
}

// The repeated line separates the two filters: NOREP drops it and gives a, b, while FILESANE
// converts line by line and gives A, A, B.
const dosrig::Files Lines = {{"IN.TXT", "a\r\na\r\nb\r\n"}};

// The table is built at the first call and then shared, so the instantiation and the test body see
// the same cases.
const std::vector<Case>& VectorCases() {
  // Exit codes come from LEVEL.BAT after a direct run, or from CAPTURE's EXIT.TXT: a PRYM timeout
  // leaves 6, a closed standard input in NOREP 100. A case that changes the environment undoes it
  // before the second dump, as with KEY and COMSPEC.
  static const std::vector<Case> cases = {
      Around("PrymAfterAKey", "KEYFEED 1E61\nPRYM >OUT.TXT\n", {{"OUT.TXT", "A\r\n"}}),
      Around("PrymAfterItsTimeout", "PRYM /t:x,1 >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
             {{"OUT.TXT", "X\r\n"}, {"LEVEL.TXT", "6\r\n"}}),
      Around("PrymAfterAnOptionError", "PRYM /t:NO >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n", {{"LEVEL.TXT", "1\r\n"}}),
      Around("PrymAfterSet", "KEYFEED 1E61\nPRYM /set:KEY\nSET KEY=\n", {}),
      Around("NorepAfterItsInput", "NOREP <IN.TXT >OUT.TXT\n", {{"OUT.TXT", "a\r\nb\r\n"}}, Lines),
      Around("NorepAfterASwitchError", "NOREP /x <IN.TXT >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
             {{"LEVEL.TXT", "1\r\n"}}, Lines),
      Around("NorepAfterARunTimeError", "CAPTURE /0:- /2:ERR.TXT EXIT.TXT \\NOREP.COM\n",
             {{"ERR.TXT", "Runtime error 100: cannot read the standard input: Invalid handle\r\n"},
              {"EXIT.TXT", "100\r\n"}}),
      Around("FilesaneAfterItsInput", "FILESANE <IN.TXT >OUT.TXT\n", {{"OUT.TXT", "A\r\nA\r\nB\r\n"}}, Lines),
      Around("FilesaneAfterARunTimeError", "CAPTURE /1:- /2:ERR.TXT EXIT.TXT \\FILESANE.COM <IN.TXT\n",
             {{"ERR.TXT", "Runtime error 101: cannot write the standard output: Invalid handle\r\n"},
              {"EXIT.TXT", "101\r\n"}},
             Lines),
      Around("LapseAfterItsReport", "LAPSE ECHO hi >OUT.TXT\n", {}),
      Around("LapseAfterAFatalMessage", "SET COMSPEC=\nCAPTURE /2:ERR.TXT EXIT.TXT \\LAPSE.COM ECHO hi\nSET COMSPEC=Z:\\COMMAND.COM\n",
             {{"ERR.TXT", "No COMSPEC= in environment"}, {"EXIT.TXT", "0\r\n"}}),
      Around("LapseAfterAFailedWrite", "CAPTURE /1:- /2:ERR.TXT EXIT.TXT \\LAPSE.COM ECHO hi\n", {{"EXIT.TXT", "0\r\n"}}),
      Around("KeydrainAfterItsKeys", "KEYFEED 1E61 3B00\nKEYDRAIN\n", {}),
      Around("AfterACtrlC", "CAPTURE /1:OUT.TXT EXIT.TXT \\ENDS.COM CTRLC\n",
             {{"OUT.TXT", "exit chain\r\nDOS ends it\r\n"}, {"EXIT.TXT", "0\r\n"}}),
      Around("AfterACriticalErrorFailed", "CAPTURE /1:OUT.TXT EXIT.TXT \\ENDS.COM FAIL\n",
             {{"OUT.TXT", "answer 3\r\nexit chain\r\n"}, {"EXIT.TXT", "0\r\n"}}),
      Around("AfterAHalt", "CAPTURE /1:OUT.TXT EXIT.TXT \\ENDS.COM HALT\n",
             {{"OUT.TXT", "exit chain\r\n"}, {"EXIT.TXT", "7\r\n"}}),
  };
  return cases;
}

class VectorTest : public testing::TestWithParam<Case> {};

// The case is handed over by name together with the whole table, so a name must identify one row.
TEST_P(VectorTest, EveryVectorIsAsItWas) { dosrig::ExpectCase(VectorCases(), GetParam().name); }

// The row's name becomes part of the test's name. GoogleTest takes only letters, digits and
// underscores there and rejects duplicates.
INSTANTIATE_TEST_SUITE_P(InDosbox, VectorTest, testing::ValuesIn(VectorCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
