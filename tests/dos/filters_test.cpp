// NOREP and FILESANE on DOS: the cases the host runs through pipes
// (tests/filtercases.h), here through the command processor's redirection,
// byte for byte; the console that NOREP's help and switch errors go to is
// the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/filtercases.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

namespace {

using dosrig::Case;

// "1Ah ends the input" -> "1AhEndsTheInput": a test name.
std::string CamelCase(const std::string& words) {
  std::string name;
  bool wordStart = true;
  for (unsigned char c : words) {
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    wordStart = false;
  }
  return name;
}

std::string Tail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) tail += " " + arg;
  return tail;
}

// The filter on IN.TXT into OUT.TXT, its errorlevel in LEVEL.TXT.
Case FilterRun(const std::string& program, const filtercases::FilterCase& c) {
  return {program + CamelCase(c.name),
          program + Tail(c.args) + " <IN.TXT >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
          {{"IN.TXT", c.input}},
          {{"OUT.TXT", c.output}, {"LEVEL.TXT", "0\r\n"}},
          {}};
}

// What NOREP shows on the screen, cleared first, with exit code 1 and
// nothing on the standard output.
Case NorepConsoleRun(const std::string& name, const std::vector<std::string>& args,
                     const std::vector<std::string>& screen) {
  return {name,
          "CLS\nNOREP" + Tail(args) + " <IN.TXT >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\nSCRDUMP SCREEN.TXT\n",
          {{"IN.TXT", "a\r\n"}},
          {{"OUT.TXT", ""}, {"LEVEL.TXT", "1\r\n"}, {"SCREEN.TXT", dosrig::Screen(screen)}},
          {}};
}

std::vector<std::string> WithoutLineEnd(const std::string& line) { return {line.substr(0, line.size() - 2)}; }

const std::vector<Case>& FilterCases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> built;
    for (const auto& c : filtercases::NorepFilters()) built.push_back(FilterRun("NOREP", c));
    built.push_back(FilterRun("NOREP", filtercases::NorepLargeInput()));
    for (const auto& error : filtercases::NorepSwitchErrors()) {
      built.push_back(NorepConsoleRun("NOREPSwitchError" + CamelCase(Tail(error.args)) + std::to_string(built.size()),
                                      error.args, WithoutLineEnd(error.console)));
    }
    built.push_back(NorepConsoleRun("NOREPHelp", {"/s2", "/?", "/x"}, fixtures::Lines(helptexts::Norep)));
    for (const auto& c : filtercases::FilesaneFilters()) built.push_back(FilterRun("FILESANE", c));
    built.push_back({"FILESANEHelpForTheFirstWord",
                     "FILESANE /? more <IN.TXT >OUT.TXT\nCALL \\LEVEL.BAT LEVEL.TXT\n",
                     {{"IN.TXT", "ignored\r\n"}},
                     {{"OUT.TXT", helptexts::Filesane}, {"LEVEL.TXT", "0\r\n"}},
                     {}});
    return built;
  }();
  return cases;
}

class FilterTest : public testing::TestWithParam<Case> {};

TEST_P(FilterTest, LeavesTheExpectedFiles) { dosrig::ExpectCase(FilterCases(), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(InDosbox, FilterTest, testing::ValuesIn(FilterCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
