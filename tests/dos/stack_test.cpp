// The stack each DOS program is linked with (dos_program STACK n) holds its
// deepest runs with room to spare: CAPTURE /S fills the memory the program
// is loaded into with a pattern and counts, afterwards, the bytes of the
// stack, from the end of .bss up, that the run never reached. Interrupt
// handlers of the BIOS, DOS and resident programs run on the program's
// stack too, at any moment, so a run must leave them a margin.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tests/dos/dosbox.h"

namespace {

using dosrig::Case;

// What a hardware interrupt and the handlers it calls may push on top of the
// deepest frame of the program.
constexpr unsigned long Margin = 512;

struct StackRun {
  std::string name;     // letters and digits: the case's name
  std::string program;  // PRYM, ...
  std::string before;   // batch lines before the run (keys fed)
  std::string tail;     // the program's command tail
  dosrig::Files inputs = {};
};

unsigned long Symbol(const std::string& program, const char* name) {
  return dosrig::ElfSymbol(dosrig::BuildDir() + "/bin/" + program + ".COM.elf", name);
}

std::string Hex4(unsigned long value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04lX", value);
  return digits;
}

// The deepest paths of each program: the environment edit, the reports, the
// prompt and its wait, the filters' buffers, the child of LAPSE.
const std::vector<StackRun>& Runs() {
  static const std::vector<StackRun> runs = {
      {"PrymSet", "PRYM", "KEYFEED 2D78\n", " /set:KEY"},
      {"PrymSetDelete", "PRYM", "", " /set:KEY /t:,1"},
      {"PrymPromptAndList", "PRYM", "KEYFEED 011B 2C7A 1559\n", " /k:A,Y,F1 /codes /@5,10 \"Go? \""},
      {"PrymTimeout", "PRYM", "", " /t:NO,1 Wait"},
      {"PrymHelp", "PRYM", "", " /?"},
      {"PrymVersion", "PRYM", "", " /VERSION"},
      {"PrymOptionError", "PRYM", "", " /t:NO,x"},
      {"PrymSwitchError", "PRYM", "", " /k:\"A"},
      {"NorepFilter", "NOREP", "", " /s2 /c3 <IN.TXT", {{"IN.TXT", "xab\r\nyab\r\nzac\r\n"}}},
      {"NorepHelp", "NOREP", "", " /?"},
      {"NorepError", "NOREP", "", " /s99999"},
      {"FilesaneFilter", "FILESANE", "", " <IN.TXT", {{"IN.TXT", "Hello World\r\nmy\\dos\\x.bat\r\n"}}},
      {"FilesaneHelp", "FILESANE", "", " /?"},
      {"LapseRun", "LAPSE", "", " ECHO x"},
      {"LapseHelp", "LAPSE", "", ""},
      {"KeydrainKeys", "KEYDRAIN", "KEYFEED 3B00 1E61\n", ""},
  };
  return runs;
}

const std::vector<Case>& StackCases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> built;
    for (const StackRun& run : Runs()) {
      const std::string from = Hex4(Symbol(run.program, "__bss_end"));
      built.push_back({run.name,
                       run.before + "CAPTURE /S:" + from + ":STACK.TXT /1:OUT.TXT EXIT.TXT \\" + run.program + ".COM" +
                           run.tail + "\n",
                       run.inputs,
                       {},
                       {}});
    }
    return built;
  }();
  return cases;
}

void PrintTo(const StackRun& run, std::ostream* out) { *out << run.name; }

class StackTest : public testing::TestWithParam<StackRun> {};

TEST_P(StackTest, TheDeepestRunLeavesTheMargin) {
  const StackRun& run = GetParam();
  const dosrig::GroupOutcome& outcome = dosrig::RunGroupOnce(StackCases());
  ASSERT_EQ(outcome.failure, "") << "DOSBox's log:\n" << outcome.log;
  size_t index = 0;
  while (Runs()[index].name != run.name) ++index;
  const std::string* untouchedText = dosrig::FindFile(outcome.cases[index].files, "STACK.TXT");
  ASSERT_NE(untouchedText, nullptr) << "CAPTURE wrote no STACK.TXT";
  const unsigned long untouched = std::stoul(*untouchedText);
  const unsigned long stack = Symbol(run.program, "__stack_top") - Symbol(run.program, "__bss_end");
  ASSERT_LE(untouched, stack) << "the pattern reaches past the stack's top";
  std::cout << "  " << run.program << " " << run.name << ": " << stack - untouched << " of " << stack
            << " bytes of stack used\n";
  EXPECT_GE(untouched, Margin) << run.program << " uses " << stack - untouched << " of its " << stack
                               << " bytes of stack";
}

INSTANTIATE_TEST_SUITE_P(InDosbox, StackTest, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<StackRun>& row) { return row.param.name; });

}  // namespace
