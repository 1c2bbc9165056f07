// The DOS version tests, with DOSBox reporting an older DOS (VER SET):
// PRYM and FILESANE refuse DOS below 3.0 on the screen with exit code 255,
// LAPSE refuses DOS below 2.0 with exit code 0; NOREP and KEYDRAIN test no
// version. Every vector is as it was after each refusal. A critical error
// under DOS 2, which has no answer "fail", returns past DOS to the program
// that made the call, as if the call had failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos/dosbox.h"

namespace {

using dosrig::Case;

// The run under the DOS version given, DOSBox's own 5.0 again after it.
Case UnderVersion(const std::string& name, const std::string& version, const std::string& run,
                  dosrig::Files expected, dosrig::Files inputs = {}) {
  return {name,
          "CLS\nVER SET " + version + "\nVECDUMP BEFORE.TXT\n" + run + "VECDUMP AFTER.TXT\nVER SET 5 0\n",
          std::move(inputs),
          std::move(expected),
          {{"BEFORE.TXT", "AFTER.TXT"}}};
}

// The message reaches the screen even with the output redirected (the bell
// before it leaves no mark there).
const std::string Refusal = dosrig::Screen({"This program requires DOS version 3 or higher."});

const std::vector<Case>& VersionCases() {
  static const std::vector<Case> cases = {
      UnderVersion("PrymRefusesDos2", "2 11",
                   "PROBE SETBREAK 1\nPRYM /VERSION >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSCRDUMP SCREEN.TXT\n"
                   "PROBE BREAK >BREAK.TXT\nPROBE SETBREAK 0\n",
                   {{"OUT.TXT", ""},
                    {"LEVEL.TXT", "255\r\n"},
                    {"SCREEN.TXT", Refusal},
                    {"BREAK.TXT", "break checking on\r\n"}}),
      UnderVersion("FilesaneRefusesDos2", "2 11",
                   "FILESANE <IN.TXT >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSCRDUMP SCREEN.TXT\n",
                   {{"OUT.TXT", ""}, {"LEVEL.TXT", "255\r\n"}, {"SCREEN.TXT", Refusal}}, {{"IN.TXT", "a b\r\n"}}),
      UnderVersion("PrymRunsOnDos3", "3 0", "KEYFEED 1E61\nPRYM >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
                   {{"OUT.TXT", "A\r\n"}, {"LEVEL.TXT", "0\r\n"}}),
      UnderVersion("NorepTestsNoVersion", "2 11", "NOREP <IN.TXT >OUT.TXT\n", {{"OUT.TXT", "a\r\n"}},
                   {{"IN.TXT", "a\r\na\r\n"}}),
      UnderVersion("LapseRunsOnDos2", "2 0", "LAPSE \"ECHO hi >CMD.TXT\" >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
                   {{"CMD.TXT", "hi\r\n"}, {"LEVEL.TXT", "0\r\n"}}),
      UnderVersion("LapseRefusesDos1", "1 10", "CAPTURE /1:OUT.TXT /2:ERR.TXT EXIT.TXT \\LAPSE.COM ECHO hi\n",
                   {{"OUT.TXT", ""}, {"ERR.TXT", "Incorrect DOS version."}, {"EXIT.TXT", "0\r\n"}}),
      UnderVersion("KeydrainTestsNoVersion", "1 10", "KEYFEED 1E61\nKEYDRAIN\nPROBE WAITING >WAITING.TXT\n",
                   {{"WAITING.TXT", "no key waiting\r\n"}}),
      UnderVersion("ACriticalErrorReturnsPastDos2", "2 11", "CAPTURE /1:OUT.TXT EXIT.TXT \\ENDS.COM FAIL\n",
                   {{"OUT.TXT", "past DOS: AX 0015, carry set, registers as at the call, stack as before\r\n"
                                "exit chain\r\n"},
                    {"EXIT.TXT", "0\r\n"}}),
  };
  return cases;
}

class DosVersionTest : public testing::TestWithParam<Case> {};

TEST_P(DosVersionTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(VersionCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, DosVersionTest, testing::ValuesIn(VersionCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
