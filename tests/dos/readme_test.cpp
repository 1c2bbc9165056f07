// The batch file that the README's DOS section and READ.ME show, run in
// DOSBox as written (from the root shell, as a user runs it), through every
// exit code that PRYM can give there: the backup runs for Y alone. XCOPY is
// a batch file of the case's folder that notes its arguments, and the keys
// come once PRYM waits (KEYFEED /T), as KEYDRAIN has emptied the buffer by
// then. And READ.ME's note on the % key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/helptexts.h"

namespace {

using dosrig::Case;

// The lines from "@ECHO OFF" to ":END" of the document, each indented so,
// with LF line ends.
std::string Example(const std::string& document, const std::string& indent) {
  std::ifstream in(std::string(DOS_SOURCE_DIR) + "/" + document, std::ios::binary);
  std::string example;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == indent + "@ECHO OFF") inside = true;
    if (!inside) continue;
    example += line.substr(line.rfind(indent, 0) == 0 ? indent.size() : 0) + "\n";
    if (line == indent + ":END") break;
  }
  return example;
}

std::string DosLines(const std::string& text) {
  std::string dos;
  for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return dos;
}

const std::string Backup = "C:\\WORK A:\\ /S\r\n";
const std::string NoBackup = "no backup\r\n";

// The example as BACKUP.BAT, called between the lines before and after;
// what the backup got in RAN.TXT (which says "no backup" until then), the
// errorlevel after the example in LEVEL.TXT.
Case Asked(const std::string& name, const std::string& before, const std::string& ran, int level,
           const std::string& after = "") {
  return {name,
          before + "CALL BACKUP.BAT\nCALL \\LEVEL.BAT LEVEL.TXT\n" + after,
          {{"BACKUP.BAT", DosLines(Example("README.md", "    "))},
           {"XCOPY.BAT", "@ECHO OFF\r\nECHO %1 %2 %3>RAN.TXT\r\n"},
           {"RAN.TXT", NoBackup}},
          {{"RAN.TXT", ran}, {"LEVEL.TXT", std::to_string(level) + "\r\n"}},
          {}};
}

const std::vector<Case>& ExampleCases() {
  static const std::vector<Case> cases = {
      Asked("YesBacksUp", "KEYFEED /T:9:1579\n", Backup, 0),
      Asked("NoDoesNot", "KEYFEED /T:9:316E\n", NoBackup, 0),
      Asked("EscDoesNot", "KEYFEED /T:9:011B\n", NoBackup, 5),
      Asked("NoKeyInTenSecondsDoesNot", "", NoBackup, 6),
      Asked("AnOlderDosDoesNot", "VER SET 2 11\n", NoBackup, 255, "VER SET 5 0\n"),
      // READ.ME: in a batch file a literal % is %%, and PRYM refuses it as a
      // key of the list; the % key is named PER.
      {"ThePercentKeyIsNamedPer",
       "PRYM /K:%% >REFUSED.TXT\nKEYFEED 0625\nPRYM /K:PER >OUT.TXT\n",
       {},
       {{"REFUSED.TXT",
         "/K: Single keys other than alphabetic and numeric must be named\r\n" + helptexts::PrymHint},
        {"OUT.TXT", "PER\r\n"}},
       {}},
  };
  return cases;
}

TEST(ReadmeBatchFileTest, ReadMeShowsTheReadmesBatchFile) {
  const std::string example = Example("README.md", "    ");
  EXPECT_NE(example.find("PRYM /K:Y,N,ESC /T:N,10 /SET:ANSWER"), std::string::npos) << example;
  EXPECT_EQ(Example("packaging/dos/READ.ME", "  "), example);
}

class ReadmeBatchFileRunTest : public testing::TestWithParam<Case> {};

TEST_P(ReadmeBatchFileRunTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(ExampleCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, ReadmeBatchFileRunTest, testing::ValuesIn(ExampleCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

// N in an environment too full for ANSWER=N: PRYM ends with 1, and the
// batch file must not read the variable. A DOSBox run of its own, as the
// block cannot be emptied again.
TEST(ReadmeBatchFileTest, AFullEnvironmentDoesNot) {
  static const std::vector<Case> group = {
      Asked("FullEnvironment", dosrig::FillRoot("W=" + std::string(100, 'w')) + "KEYFEED /T:9:316E\n", NoBackup, 1)};
  dosrig::ExpectCase(group, "FullEnvironment");
}

}  // namespace
