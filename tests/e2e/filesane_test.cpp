#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/harness.h"
#include "tests/filtercases.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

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

TEST(FilesaneTest, ReadsAndWritesTheHostsTextByDefault) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
  struct {
    const char* name;
    std::string locale, input, output;
  } cases[] = {
      {"LF, CR LF and CR end a line", "LC_ALL=C", "Hello World\nreadme.txt\r\nab\rcd", "HLL_WRLD\nREDM~TXT\nAB\nCD\n"},
      {"1Ah is a character, a control character", "LC_ALL=C", "a\x1a" "b\n", "A&B\n"},
      {"bytes without a UTF-8 locale", "LC_ALL=C", "\xc3\xa9t\xc3\xa9\n", "\xc3\xa9T\xc3\xa9\n"},
      // é is 82h in code page 437 and stays; the euro sign is not there and
      // reads as FFh, which becomes an underscore; a byte of no character
      // (Latin-1 é, E9h) reads as its own code, capital theta.
      {"UTF-8 read as code page 437", "LC_ALL=C.UTF-8", "caf\xc3\xa9\n\xe2\x82\xac" "uro\nx\xe9y\n",
       "CAF\xc3\xa9\n_URO\nX\xce\x98Y\n"},
      {"a title with accents stays UTF-8", "LC_ALL=C.UTF-8", "Asunci\xc3\xb3n sm\xc3\xb6rg\xc3\xa5sbord\n",
       "A\xc3\xb3NS\xc3\xb6R\xc3\xa5S\n"},
      {"a long UTF-8 line shortened by characters", "LANG=en_US.UTF-8",
       "Stra\xc3\x9f" "enbahn Fahrplan.txt\n", "STR\xc3\x9f" "EF~T\n"},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    options.env = {c.locale};
    options.unset = {"DOSBATCH_TEXT", "LC_ALL", "LC_CTYPE", "LANG"};
    e2e::Result r = e2e::Run(e2e::Program("filesane"), {}, options);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }

  e2e::RunOptions options;
  options.unset = {"DOSBATCH_TEXT"};
  e2e::Result help = e2e::Run(e2e::Program("filesane"), {"/?"}, options);
  EXPECT_EQ(help.out, fixtures::UnixText(helptexts::Filesane));
}

TEST(FilesaneTest, HelpOnlyForTheFirstWord) {
  e2e::Result help = Filesane("ignored\r\n", {"/?", "more"});
  EXPECT_EQ(help.out, helptexts::Filesane);
  EXPECT_EQ(help.status, 0);
}

TEST(FilesaneTest, WriteErrorIsNeverSuccess) {
  e2e::RunOptions options;
  // This is more than a Linux pipe holds by default (65536 bytes). If the program stops reading
  // early, Run's next write fails and it just stops feeding.
  options.input = std::string(100000, 'a') + "\r\n";
  options.outputToDevFull = true;
  e2e::Result r = e2e::Run(e2e::Program("filesane"), {}, options);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "Runtime error 101: cannot write the standard output: No space left on device\r\n");

  // Run looks at outputToDevFull first, so closeOutput would have no effect while it is still set.
  options.outputToDevFull = false;
  options.closeOutput = true;
  r = e2e::Run(e2e::Program("filesane"), {}, options);
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.err.find("Bad file descriptor"), std::string::npos);
}

}  // namespace

namespace {

// By the same signal, as the parent sees it, once the exit chain has run.
TEST(FilesaneTest, SignalsEndItByTheSameSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    e2e::Terminal terminal(e2e::Program("filesane"), {});
    ASSERT_TRUE(terminal.WaitForSignalHandler(signal)) << signal;
    terminal.Signal(signal);
    EXPECT_EQ(terminal.Wait(), 128 + signal) << signal;
    EXPECT_TRUE(terminal.KilledBySignal()) << signal;
  }
}

}  // namespace
