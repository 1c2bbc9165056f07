// PRYM on DOS, in DOSBox: keys put into the BIOS keyboard buffer with
// KEYFEED, as typed ahead, each key as INT 16h returns it (the scan code,
// then the character); what PRYM writes, its errorlevel, the screen, and the
// root command processor's environment read back by the same batch file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/helptexts.h"

namespace {

using dosrig::Case;
using helptexts::PrymHint;

// The root shell's environment as the rig's [autoexec] leaves it.
const std::string RootStrings = "COMSPEC=Z:\\COMMAND.COM\r\nPATH=C:\\;Z:\\\r\n";

// KEYFEED with the keys, PRYM with the tail, its output in OUT.TXT and its
// errorlevel in LEVEL.TXT.
Case KeyRun(const std::string& name, const std::string& keys, const std::string& tail, const std::string& out,
            int level) {
  return {name,
          (keys.empty() ? "" : "KEYFEED " + keys + "\n") + "PRYM" + tail + " >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
          {},
          {{"OUT.TXT", out}, {"LEVEL.TXT", std::to_string(level) + "\r\n"}},
          {}};
}

Case OptionError(const std::string& name, const std::string& tail, const std::string& message) {
  return KeyRun(name, "", tail, message + "\r\n" + PrymHint, 1);
}

const std::string Range = "/T:d,n: Timeout seconds n must be from 1 to 117951676";
const std::string Row = "@row,col: Error in row or row > crtheight";
const std::string Column = "@row,col: Error in col or col > crtwidth";

const std::vector<Case>& PrymCases() {
  static const std::vector<Case> cases = {
      // One key of every family.
      KeyRun("Letter", "1E61", "", "A\r\n", 0),
      KeyRun("LetterCaseSensitive", "1E61", " /s", "a\r\n", 0),
      KeyRun("ShiftLetterCaseSensitive", "1E41", " /s", "A\r\n", 0),
      KeyRun("Digit", "0635", "", "5\r\n", 0),
      KeyRun("Space", "3920", "", "SPACE\r\n", 0),
      KeyRun("Enter", "1C0D", "", "CTRLM\r\n", 0),
      KeyRun("CtrlEnter", "1C0A", "", "CTRLJ\r\n", 0),
      KeyRun("Tab", "0F09", "", "CTRLI\r\n", 0),
      KeyRun("ShiftTab", "0F00", "", "SHFTTAB\r\n", 0),
      KeyRun("Backspace", "0E08", "", "CTRLH\r\n", 0),
      KeyRun("CtrlBackspace", "0E7F", "", "DEL\r\n", 0),
      KeyRun("EscEndsWithFive", "011B", "", "ESC\r\n", 5),
      KeyRun("CtrlC", "2E03", "", "CTRLC\r\n", 0),
      KeyRun("CtrlBreakIsCtrlC", "0000", "", "CTRLC\r\n", 0),
      KeyRun("F1", "3B00", "", "F1\r\n", 0),
      KeyRun("F10", "4400", "", "F10\r\n", 0),
      KeyRun("ShiftF1", "5400", "", "SHFTF1\r\n", 0),
      KeyRun("CtrlF2", "5F00", "", "CTRLF2\r\n", 0),
      KeyRun("AltF3", "6A00", "", "ALTF3\r\n", 0),
      KeyRun("AltX", "2D00", "", "ALTX\r\n", 0),
      KeyRun("Alt0", "8100", "", "ALT0\r\n", 0),
      KeyRun("PgDn", "5100", "", "PGDN\r\n", 0),
      KeyRun("Home", "4700", "", "HOME\r\n", 0),
      KeyRun("Ins", "5200", "", "INS\r\n", 0),
      KeyRun("Del", "5300", "", "DEL\r\n", 0),
      KeyRun("CtrlPgUp", "8400", "", "CTRLPGUP\r\n", 0),
      KeyRun("CtrlLeft", "7300", "", "CTRLLFT\r\n", 0),
      // F11 and F12 never reach INT 16h function 00h: Ctrl+2 has no name.
      KeyRun("CtrlTwoIsUndefined", "0300", "", "UNDEF\r\n", 0),
      KeyRun("AltKeypad130", "0082", "", "130\r\n", 0),
      KeyRun("CodesOfF1", "3B00", " /codes", "0 59\r\nF1\r\n", 0),
      KeyRun("CodesOfShiftA", "1E41", " /codes", "65\r\nA\r\n", 0),

      // A /k list takes its keys and drops the rest without a word.
      KeyRun("ListIgnoresOtherKeysAndAnIgnoredEscLeavesNoFive", "2E63 011B 1E61", " /codes /k:A,B",
             "99\r\n27\r\n97\r\nA\r\n", 0),
      KeyRun("ListWithEsc", "2D78 011B", " /k:a,esc", "ESC\r\n", 5),
      KeyRun("QuotedListCaseSensitive", "1E41 1E61", " /s /k:\"a,b,c\"", "a\r\n", 0),
      KeyRun("ListOfDigitsAndExtendedKeys", "5100 0332 2D00", " /k:1,F1,ALTX", "ALTX\r\n", 0),
      KeyRun("EnterInAList", "2D78 1C0D", " /k:ENTER,ESC", "ENTER\r\n", 0),
      KeyRun("TheTypicalRun", "2D78 1579", " /k:Y,N /t:N,10 \"Continue? \"", "\r\nY\r\n", 0),

      // The timeout: 6 and the default, with or without a list or a prompt.
      KeyRun("TimeoutGivesTheDefault", "", " /t:no,1", "NO\r\n", 6),
      KeyRun("TimeoutWithTheEmptyDefault", "", " /t:,1", "\r\n", 6),
      KeyRun("TimeoutAfterIgnoredKeys", "1071", " /k:Y,N /t:X,1 Go", "\r\nX\r\n", 6),

      // The prompt goes to the screen, at the position /@ gives.
      {"PromptAtItsPosition",
       "CLS\nKEYFEED 1E61\nPRYM /@5,10 Name? >OUT.TXT\nSCRDUMP SCREEN.TXT\n",
       {},
       {{"OUT.TXT", "\r\nA\r\n"}, {"SCREEN.TXT", dosrig::Screen({"", "", "", "", "         Name?"})}},
       {}},
      {"QuotedPromptKeepsItsBlanksAndShowsOneQuoteOfAPair",
       "CLS\nKEYFEED 1E61\nPRYM \"  Say \"\"hi\"\"  \" >OUT.TXT\nSCRDUMP SCREEN.TXT\n",
       {},
       {{"OUT.TXT", "\r\nA\r\n"}, {"SCREEN.TXT", dosrig::Screen({"  Say \"hi\"  "})}},
       {}},

      // What PRYM changes while it waits comes back as it was: a block cursor
      // stays a block, Ctrl-Break checking found on is on again.
      {"TheCursorComesBackAsItWas",
       "PROBE SHAPE 000F CURSOR >BEFORE.TXT\nKEYFEED 1E61\nPRYM >OUT.TXT\nPROBE CURSOR >AFTER.TXT\nPROBE SHAPE 0607\n",
       {},
       {{"BEFORE.TXT", "cursor 000F\r\n"}, {"OUT.TXT", "A\r\n"}},
       {{"BEFORE.TXT", "AFTER.TXT"}}},
      {"BreakCheckingComesBackAfterAKey",
       "PROBE SETBREAK 1\nKEYFEED 1E61\nPRYM >OUT.TXT\nPROBE BREAK >BREAK.TXT\nPROBE SETBREAK 0\n",
       {},
       {{"OUT.TXT", "A\r\n"}, {"BREAK.TXT", "break checking on\r\n"}},
       {}},
      {"BreakCheckingComesBackAfterAnOptionError",
       "PROBE SETBREAK 1\nPRYM /t:NO >OUT.TXT\nPROBE BREAK >BREAK.TXT\nPROBE SETBREAK 0\n",
       {},
       {{"BREAK.TXT", "break checking on\r\n"}},
       {}},

      // Option errors: the message and the hint on the standard output, 1.
      // %% in a batch file is one % for the program.
      OptionError("UnnamedSingleKey", " /k:%%", "/K: Single keys other than alphabetic and numeric must be named"),
      OptionError("UndefinedKeyName", " /k:FOO", "/K: Undefined key name specified: FOO"),
      OptionError("TimeoutWithoutSeconds", " /t:NO",
                  "/T:d,n: Either the timeout string or the timeout seconds is missing."),
      OptionError("TimeoutWithAnEmptyNumber", " /t:NO,", "/T:d,n: Missing timeout seconds n"),
      OptionError("TimeoutZero", " /t:NO,0", Range),
      OptionError("TimeoutTooLong", " /t:NO,117951677", Range),
      OptionError("PositionWithoutAComma", " /@5", "/@row,col: missing one or more parameters"),
      OptionError("RowBelowTheScreen", " /@26,10", Row),
      OptionError("RowZero", " /@0,10", Row),
      OptionError("ColumnPastTheScreen", " /@5,81", Column),
      OptionError("TheListIsCheckedFirst", " /@0,0 /t:NO /k:%%",
                  "/K: Single keys other than alphabetic and numeric must be named"),
      // The redirection first: the command processor takes none inside quotes.
      {"TheSwitchReaderHasNoHint",
       "PRYM >OUT.TXT /k:\"a,b\nCALL \\LEVEL.BAT LEVEL.TXT\n",
       {},
       {{"OUT.TXT", "Missing closing quote in option\r\n"}, {"LEVEL.TXT", "1\r\n"}},
       {}},

      // The reports.
      KeyRun("Version", "", " /VERSION", "PRYM003\r\n", 0),
      KeyRun("VersionInSmallLetters", "", " /version", "PRYM003\r\n", 0),
      KeyRun("VersionOnlyAsTheFirstWord", "1E61", " Hello /VERSION", "\r\nA\r\n", 0),
      KeyRun("Help", "", " /t:NO /?", helptexts::Prym, 0),
      // Three keys typed ahead turn the first page, one typed later the
      // second (see KeyListPagesOnOneBurstOfKeysEach).
      {"KeyList",
       "KEYFEED 1E61 3062 2E63\nCAPTURE /K:4:1C0D /1:OUT.TXT EXIT.TXT \\PRYM.COM /keys\nPROBE WAITING >WAITING.TXT\n",
       {},
       {{"EXIT.TXT", "0\r\n"}, {"WAITING.TXT", "no key waiting\r\n"}},
       {}},

      // /set: the root command processor's environment, read back by the
      // batch file that ran PRYM, with SET and as %KEY%.
      {"SetStoresTheKeyInTheRootEnvironment",
       "KEYFEED 2D78\nPRYM /set:KEY >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSET >SET.TXT\nECHO %KEY%>VALUE.TXT\nSET KEY=\n",
       {},
       {{"OUT.TXT", ""}, {"LEVEL.TXT", "0\r\n"}, {"SET.TXT", RootStrings + "KEY=X\r\n"}, {"VALUE.TXT", "X\r\n"}},
       {}},
      {"SetReplacesAnOldValueAndEscEndsWithFive",
       "SET KEY=OLD\nSET OTHER=1\nKEYFEED 011B\nPRYM /set:key >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n"
       "SET >SET.TXT\nSET KEY=\nSET OTHER=\n",
       {},
       {{"OUT.TXT", ""}, {"LEVEL.TXT", "5\r\n"}, {"SET.TXT", RootStrings + "OTHER=1\r\nKEY=ESC\r\n"}},
       {}},
      {"SetWithAPromptWritesOnlyTheEmptyLine",
       "KEYFEED 3B00\nPRYM /set:ANSWER Go >OUT.TXT\nECHO %ANSWER%>VALUE.TXT\nSET ANSWER=\n",
       {},
       {{"OUT.TXT", "\r\n"}, {"VALUE.TXT", "F1\r\n"}},
       {}},
      {"SetFromASecondaryCommandProcessorReachesTheRoot",
       "KEYFEED 1559\nCOMMAND /C PRYM /set:KEY\nSET >SET.TXT\nSET KEY=\n",
       {},
       {{"SET.TXT", RootStrings + "KEY=Y\r\n"}},
       {}},
      {"TheEmptyDefaultOfATimeoutDeletesTheVariable",
       "SET KEY=OLD\nPRYM /set:KEY /t:,1 >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSET >SET.TXT\n",
       {},
       {{"OUT.TXT", ""}, {"LEVEL.TXT", "6\r\n"}, {"SET.TXT", RootStrings}},
       {}},
      {"AnOptionErrorLeavesTheEnvironmentAlone",
       "SET KEY=OLD\nPRYM /set:KEY /t:NO >OUT.TXT\nSET >SET.TXT\nSET KEY=\n",
       {},
       {{"OUT.TXT", "/T:d,n: Either the timeout string or the timeout seconds is missing.\r\n" + PrymHint},
        {"SET.TXT", RootStrings + "KEY=OLD\r\n"}},
       {}},
  };
  return cases;
}

// The key list with the output redirected: the banner, the three headings
// (the second and third after the "-More-" of the page before), 58 entry
// lines.
TEST(PrymKeyListTest, KeyListPagesOnOneBurstOfKeysEach) {
  const dosrig::GroupOutcome& outcome = dosrig::RunGroupOnce(PrymCases());
  ASSERT_EQ(outcome.failure, "") << "DOSBox's log:\n" << outcome.log;
  size_t index = 0;
  while (PrymCases()[index].name != "KeyList") ++index;
  const std::string* out = dosrig::FindFile(outcome.cases[index].files, "OUT.TXT");
  ASSERT_NE(out, nullptr);
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = out->find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(out->substr(at, end - at));
  lines.push_back(out->substr(at));
  const std::string heading = "     Name Code     Name Code     Name Code     Name Code";
  ASSERT_EQ(lines.size(), 1u + 3u + 58u + 1u) << dosrig::Visible(*out);
  EXPECT_EQ(lines[0], "Prym 0.03  Names the key pressed, for batch files");
  EXPECT_EQ(lines[1], heading);
  EXPECT_EQ(lines[2], "       NUL   0     CTRLA  30     CTRLB  48     CTRLC  46");
  EXPECT_EQ(lines[23], "-More-" + heading);
  EXPECT_EQ(lines[45], "-More-" + heading);
  EXPECT_EQ(lines[61], "  CTRLPGUP 132   CTRLINS  82");
  EXPECT_EQ(lines[62], "");
}

std::string FilledStrings() {
  std::string strings = RootStrings;
  for (int i = 0; i < 10; ++i) strings += "V" + std::to_string(i) + "=" + std::string(90, 'x') + "\r\n";
  return strings;
}

// W of 103 bytes leaves 7: KEY=F10 needs 9 (3 + 1 + 3 and two zero bytes)
// and does not fit; KEY=X takes the 7 exactly.
TEST(PrymEnvironmentSpaceTest, AFullEnvironmentIsAnErrorAndAnEntryOfExactlyTheFreeSpaceFits) {
  const std::string filler = "W=" + std::string(100, 'w');
  static const std::vector<Case> group = {
      {"FullThenExact",
       dosrig::FillRoot(filler) +
           "KEYFEED 4400\nPRYM /set:KEY >FULL.TXT\nCALL \\LEVEL.BAT FULLX.TXT\nSET >FULLSET.TXT\n"
           "KEYFEED 2D78\nPRYM /set:KEY >EXACT.TXT\nCALL \\LEVEL.BAT EXACTX.TXT\nSET >EXACTSET.TXT\n",
       {},
       {{"FULL.TXT", "PRYM: Environment full\r\n" + PrymHint},
        {"FULLX.TXT", "1\r\n"},
        {"FULLSET.TXT", FilledStrings() + filler + "\r\n"},
        {"EXACT.TXT", ""},
        {"EXACTX.TXT", "0\r\n"},
        {"EXACTSET.TXT", FilledStrings() + filler + "\r\nKEY=X\r\n"}},
       {}},
  };
  dosrig::ExpectCase(group, "FullThenExact");
}

// RESERVE of 105 bytes leaves 5: it is given up for KEY=X.
TEST(PrymEnvironmentSpaceTest, ReserveGivesItsRoomUp) {
  static const std::vector<Case> group = {
      {"Reserve",
       dosrig::FillRoot("RESERVE=" + std::string(96, 'r')) +
           "KEYFEED 2D78\nPRYM /set:KEY >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSET >SET.TXT\n",
       {},
       {{"OUT.TXT", ""}, {"LEVEL.TXT", "0\r\n"}, {"SET.TXT", FilledStrings() + "KEY=X\r\n"}},
       {}},
  };
  dosrig::ExpectCase(group, "Reserve");
}

class PrymTest : public testing::TestWithParam<Case> {};

TEST_P(PrymTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(PrymCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, PrymTest, testing::ValuesIn(PrymCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
