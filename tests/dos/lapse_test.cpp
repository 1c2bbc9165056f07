// LAPSE on DOS, in DOSBox, through DOSBox's own command processor: the
// report and the quote rule with both forms of redirection, its messages
// on the standard error (caught by CAPTURE, or seen on the screen), the
// limit of a DOS command tail, and exit code 0 on every path.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/helptexts.h"
#include "tests/lapsereport.h"

namespace {

using dosrig::Case;

// A report expected in a file (or on the screen, SCREEN.TXT): what the
// command wrote before it (unchecked when absent), the command line it
// shows, and the bounds of its elapsed time in seconds.
struct Report {
  std::string file;
  std::optional<std::string> before;
  std::string command;
  double shortest = 0, longest = 0.3;
};

struct LapseCase {
  Case run;
  std::vector<Report> reports;
};

// The command's own CAPTURE: handle 2 too, and the exit code.
std::string Captured(const std::string& tail) {
  return "CAPTURE /1:OUT.TXT /2:ERR.TXT EXIT.TXT \\LAPSE.COM" + tail + "\n";
}

// COMSPEC as the case sets it, put back after it.
std::string WithComspec(const std::string& value, const std::string& lines) {
  return "SET COMSPEC=" + value + "\n" + lines + "SET COMSPEC=Z:\\COMMAND.COM\n";
}

const std::vector<LapseCase>& LapseCases() {
  static const std::vector<LapseCase> cases = {
      {{"UnquotedTheCommandAndTheReportShareTheRedirection",
        "LAPSE ECHO hi >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
        {},
        {{"LEVEL.TXT", "0\r\n"}},
        {}},
       {{"OUT.TXT", "hi\r\n", "ECHO hi"}}},
      {{"QuotedTheCommandKeepsItsOwnRedirection",
        "LAPSE \"ECHO hi >CMD.TXT\" >OUT.TXT\n",
        {},
        {{"CMD.TXT", "hi\r\n"}},
        {}},
       {{"OUT.TXT", "", "ECHO hi >CMD.TXT"}}},
      {{"LapsesRedirectionMayComeFirst",
        "LAPSE >OUT.TXT \"ECHO hi >CMD.TXT\"\n",
        {},
        {{"CMD.TXT", "hi\r\n"}},
        {}},
       {{"OUT.TXT", "", "ECHO hi >CMD.TXT"}}},
      {{"BlanksAroundTheCommandGo", "LAPSE    ECHO hi    >OUT.TXT\n", {}, {}, {}},
       {{"OUT.TXT", std::nullopt, "ECHO hi"}}},
      {{"TwoQuotesAloneRunAnEmptyCommand", "LAPSE \"\" >OUT.TXT\n", {}, {}, {}}, {{"OUT.TXT", "", ""}}},
      // The command processor that started LAPSE takes no redirection
      // inside quotes: the report goes to the screen.
      {{"AQuoteAtOneEndStays",
        "CLS\nLAPSE \"ECHO a >CMD.TXT\nSCRDUMP SCREEN.TXT\n",
        {},
        {{"CMD.TXT", "a\r\n"}},
        {}},
       {{"SCREEN.TXT", std::nullopt, "\"ECHO a >CMD.TXT"}}},
      {{"AFailingCommandIsReportedAsUsual",
        "LAPSE NOSUCHCMD >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
        {},
        {{"LEVEL.TXT", "0\r\n"}},
        {}},
       {{"OUT.TXT", std::nullopt, "NOSUCHCMD"}}},
      // PRYM ends with 6 after its second; LAPSE with 0.
      {{"TheCommandsTimeAndNotItsExitCode",
        "LAPSE PRYM /t:x,1 >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
        {},
        {{"LEVEL.TXT", "0\r\n"}},
        {}},
       {{"OUT.TXT", "X\r\n", "PRYM /t:x,1", 0.4, 1.7}}},
      // "/c " and 123 characters fill a DOS command tail; one more is refused.
      {{"TheLongestCommandRuns",
        "LAPSE ECHO " + std::string(118, 'x') + " >OUT.TXT\n",
        {},
        {},
        {}},
       {{"OUT.TXT", std::string(118, 'x') + "\r\n", "ECHO " + std::string(118, 'x')}}},
      {{"ALongerCommandIsRefusedNeverCut",
        "CLS\nLAPSE ECHO " + std::string(119, 'x') + " >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSCRDUMP SCREEN.TXT\n",
        {},
        {{"OUT.TXT", ""}, {"LEVEL.TXT", "0\r\n"}, {"SCREEN.TXT", dosrig::Screen({"Command line too long: nothing run"})}},
        {}},
       {}},
      {{"TheHelpScreenOnTheStandardError",
        Captured(""),
        {},
        {{"OUT.TXT", ""}, {"ERR.TXT", helptexts::Lapse}, {"EXIT.TXT", "0\r\n"}},
        {}},
       {}},
      {{"NoComspecInTheEnvironment",
        WithComspec("", Captured(" ECHO hi")),
        {},
        {{"OUT.TXT", ""}, {"ERR.TXT", "No COMSPEC= in environment"}, {"EXIT.TXT", "0\r\n"}},
        {}},
       {}},
      {{"AComspecNamingAMissingProgram",
        WithComspec("C:\\NOSUCH.COM", Captured(" ECHO hi")),
        {},
        {{"OUT.TXT", ""}, {"ERR.TXT", "COMSPEC not found"}, {"EXIT.TXT", "0\r\n"}},
        {}},
       {}},
  };
  return cases;
}

const std::vector<Case>& Runs() {
  static const std::vector<Case> runs = [] {
    std::vector<Case> built;
    for (const LapseCase& c : LapseCases()) built.push_back(c.run);
    return built;
  }();
  return runs;
}

// The screen's rows as lines, without their trailing blanks, a blank row
// as one blank (the report's first line), the blank rows after the last
// text left out.
std::string ScreenText(const std::string& screen) {
  std::string text;
  size_t at = 0;
  size_t textEnd = 0;
  for (size_t end; (end = screen.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string row = screen.substr(at, end - at);
    row.erase(row.find_last_not_of(' ') + 1);
    text += (row.empty() ? " " : row) + "\r\n";
    if (!row.empty()) textEnd = text.size();
  }
  return text.substr(0, textEnd);
}

void ExpectReport(const dosrig::Files& files, const Report& expected) {
  const std::string* bytes = dosrig::FindFile(files, expected.file);
  ASSERT_NE(bytes, nullptr) << expected.file << " was not written";
  const std::string text = expected.file == "SCREEN.TXT" ? ScreenText(*bytes) : *bytes;
  const lapsereport::ParsedReport report = lapsereport::Parse(text);
  ASSERT_TRUE(report.found) << "no report in " << expected.file << ":\n" << dosrig::Visible(text);
  if (expected.before) {
    EXPECT_EQ(dosrig::Visible(report.before), dosrig::Visible(*expected.before));
  }
  EXPECT_EQ(report.command, expected.command);
  EXPECT_LE(report.start, report.finish);
  // The elapsed time comes from the ticks, not from the printed times: the
  // two may differ by a hundredth, and by a tick's truncation.
  EXPECT_LE(std::fabs(report.finish - report.start - report.elapsed), 0.06);
  EXPECT_GE(report.elapsed, expected.shortest);
  EXPECT_LE(report.elapsed, expected.longest);
}

class LapseTest : public testing::TestWithParam<LapseCase> {};

TEST_P(LapseTest, LeavesTheExpectedFilesAndReports) {
  const LapseCase& c = GetParam();
  dosrig::ExpectCase(Runs(), c.run.name);
  const dosrig::GroupOutcome& outcome = dosrig::RunGroupOnce(Runs());
  size_t index = 0;
  while (Runs()[index].name != c.run.name) ++index;
  if (!outcome.failure.empty()) return;  // ExpectCase has said so
  for (const Report& report : c.reports) ExpectReport(outcome.cases[index].files, report);
}

void PrintTo(const LapseCase& c, std::ostream* out) { *out << c.run.name; }

INSTANTIATE_TEST_SUITE_P(InDosbox, LapseTest, testing::ValuesIn(LapseCases()),
                         [](const testing::TestParamInfo<LapseCase>& row) { return row.param.run.name; });

}  // namespace
