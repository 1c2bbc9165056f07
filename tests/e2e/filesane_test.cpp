#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/harness.h"
#include "tests/filtercases.h"

namespace {

e2e::Result Filesane(const std::string& input, const std::vector<std::string>& args = {}) {
  e2e::RunOptions options;
  options.input = input;
  return e2e::Run(e2e::Program("filesane"), args, options);
}

TEST(FilesaneTest, ConvertsEachLineByTheDosRules) {
  for (const filtercases::FilterCase& c : filtercases::FilesaneFilters()) {
    e2e::Result r = Filesane(c.input, c.args);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST(FilesaneTest, HelpOnlyForTheFirstWord) {
  e2e::Result help = Filesane("ignored\r\n", {"/?", "more"});
  EXPECT_EQ(help.out, filtercases::FilesaneHelp);
  EXPECT_EQ(help.status, 0);
}

TEST(FilesaneTest, WriteErrorIsNeverSuccess) {
  e2e::RunOptions options;
  options.input = std::string(100000, 'a') + "\r\n";
  options.outputToDevFull = true;
  e2e::Result r = e2e::Run(e2e::Program("filesane"), {}, options);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "Runtime error 101: cannot write the standard output: No space left on device\r\n");

  options.outputToDevFull = false;
  options.closeOutput = true;
  r = e2e::Run(e2e::Program("filesane"), {}, options);
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.err.find("Bad file descriptor"), std::string::npos);
}

}  // namespace

namespace {

// The program ends itself through its exit chain, with the status a shell
// gives a program killed by the signal.
TEST(FilesaneTest, SignalsEndWith128PlusTheSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    e2e::Terminal terminal(e2e::Program("filesane"), {});
    ASSERT_TRUE(terminal.WaitForSignalHandler(signal)) << signal;
    terminal.Signal(signal);
    EXPECT_EQ(terminal.Wait(), 128 + signal) << signal;
    EXPECT_FALSE(terminal.KilledBySignal()) << signal;
  }
}

}  // namespace
