// KEYDRAIN on DOS, in DOSBox: keys put into the BIOS keyboard buffer with
// KEYFEED are gone afterwards, PROBE finding none waiting; no output, exit
// code 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos/dosbox.h"

namespace {

using dosrig::Case;

Case Drain(const std::string& name, const std::string& keys) {
  return {name,
          (keys.empty() ? "" : "KEYFEED " + keys + "\n") +
              "KEYDRAIN >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nPROBE WAITING >AFTER.TXT\n",
          {},
          {{"OUT.TXT", ""}, {"LEVEL.TXT", "0\r\n"}, {"AFTER.TXT", "no key waiting\r\n"}},
          {}};
}

const std::vector<Case>& KeydrainCases() {
  static const std::vector<Case> cases = {
      Drain("AnEmptyBufferEndsAtOnce", ""),
      // Ten keys, F1 and the cursor keys among them.
      Drain("TenKeysTypedAheadAreGone", "3B00 1E61 3062 2E63 4800 2D78 1C0D 1071 5000 1970"),
      Drain("AFullBufferIsEmptied", "1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61 1E61"),
      Drain("CtrlBreakIsReadLikeAnyKey", "0000 1E61"),
      // CAPTURE types a half second after the start, when KEYDRAIN has found
      // the buffer empty and PROBE waits for a key.
      {"AKeyTypedAfterTheDrainIsLeftForTheNextProgram",
       "KEYFEED 3B00 3062\nCAPTURE /K:9:1E61 EXIT.TXT Z:\\COMMAND.COM /C DRAIN.BAT\n",
       {{"DRAIN.BAT", "@ECHO OFF\r\nKEYDRAIN\r\nPROBE WAITING KEYS 1 >KEYS.TXT\r\n"}},
       {{"KEYS.TXT", "no key waiting\r\n1E61\r\n"}},
       {}},
      {"ItsArgumentsAreIgnored",
       "KEYFEED 1E61\nKEYDRAIN /? anything >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nPROBE WAITING >AFTER.TXT\n",
       {},
       {{"OUT.TXT", ""}, {"LEVEL.TXT", "0\r\n"}, {"AFTER.TXT", "no key waiting\r\n"}},
       {}},
  };
  return cases;
}

class KeydrainTest : public testing::TestWithParam<Case> {};

TEST_P(KeydrainTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(KeydrainCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, KeydrainTest, testing::ValuesIn(KeydrainCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
