#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/filtercases.h"

namespace {

// Without a controlling terminal the console is the standard error.
e2e::Result Norep(const std::string& input, const std::vector<std::string>& args = {}) {
  e2e::RunOptions options;
  options.input = input;
  return e2e::Run(e2e::Program("norep"), args, options);
}

TEST(NorepTest, DropsLinesWhoseWindowRepeatsTheLineBefore) {
  for (const filtercases::FilterCase& c : filtercases::NorepFilters()) {
    e2e::Result r = Norep(c.input, c.args);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST(NorepTest, MovesLargeInputThroughItsBuffers) {
  const filtercases::FilterCase large = filtercases::NorepLargeInput();
  e2e::Result r = Norep(large.input);
  EXPECT_EQ(r.out, large.output);
  EXPECT_EQ(r.status, 0);
}

TEST(NorepTest, SwitchErrorsGoToTheConsoleWithExitCode1) {
  std::vector<filtercases::SwitchError> cases = filtercases::NorepSwitchErrors();
  // More than a DOS command tail holds.
  cases.push_back({{std::string(130, 'x')}, "Command line too long\r\n"});
  for (const filtercases::SwitchError& c : cases) {
    e2e::Result r = Norep("a\r\n", c.args);
    EXPECT_EQ(r.err, c.console) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.status, 1) << c.args[0];
  }
}

TEST(NorepTest, HelpGoesToTheConsoleWithExitCode1) {
  e2e::Result r = Norep("a\r\n", {"/s2", "/?", "/x"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 1);
  std::string help;
  for (const std::string& line : filtercases::NorepHelpLines) help += line + "\r\n";
  EXPECT_EQ(r.err, help);
}

TEST(NorepTest, TheConsoleIsTheTerminalEvenWhenTheOutputIsRedirected) {
  e2e::Terminal::Options options;
  options.outputToPipe = true;
  e2e::Terminal terminal(e2e::Program("norep"), {"/x"}, options);
  EXPECT_EQ(terminal.Wait(), 1);
  EXPECT_TRUE(terminal.WaitFor("Invalid or conflicting options: X")) << terminal.Screen();
  EXPECT_EQ(terminal.Output(), "");
}

TEST(NorepTest, AWriteErrorIsNeverSuccess) {
  e2e::RunOptions options;
  options.input = std::string(100000, 'a') + "\r\n" + std::string(100000, 'b');
  for (int i = 0; i < 5000; ++i) options.input += "line " + std::to_string(i) + "\r\n";
  options.outputToDevFull = true;
  e2e::Result r = e2e::Run(e2e::Program("norep"), {}, options);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "Runtime error 101: cannot write the standard output: No space left on device\r\n");
}

}  // namespace
