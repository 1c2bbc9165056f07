#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/harness.h"

namespace {

e2e::Result Filesane(const std::string& input, const std::vector<std::string>& args = {}) {
  e2e::RunOptions options;
  options.input = input;
  return e2e::Run(e2e::Program("filesane"), args, options);
}

TEST(FilesaneTest, ConvertsEachLineToAShortName) {
  e2e::Result r = Filesane(
      "Hello World\r\nreadme.txt\r\nabcdefghijkl\r\n12345678901\r\na.b\r\nmy file\r\n\r\n\t\r\n"
      "my\\dos\\x.bat\r\ngames\\space.exe\r\nReport 12/31/96\r\nab cd ef gh ij\r\n");
  EXPECT_EQ(r.out,
            "HLL_WRLD\r\nREDM~TXT\r\nABCDFGHJ\r\n12345678\r\nA~B\r\nMY_FILE\r\n\r\n&\r\n"
            "MY#D#X~B\r\nGMS#SP~E\r\nR12%31%9\r\nAB_CDEGI\r\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(FilesaneTest, ReadsLinesByTheDosRules) {
  struct {
    const char* name;
    std::string input, output;
  } cases[] = {
      {"empty input", "", ""},
      {"last line without end", "a\r\nlast", "A\r\nLAST\r\n"},
      {"CR alone", "ab\rcd\r", "AB\r\nCD\r\n"},
      {"LF is a character", "a\nb\r\n", "A&B\r\n"},
      {"1Ah ends the input", "one\r\ntw\x1a" "three\r\n", "ONE\r\nTW\r\n"},
      {"a long line is cut first", std::string(300, 'b') + "\r\nx\r\n", "BBBBBBBB\r\nX\r\n"},
      {"code page 437 bytes pass", "\x82t\xff\r\n", "\x82T_\r\n"},
  };
  for (const auto& c : cases) {
    e2e::Result r = Filesane(c.input);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST(FilesaneTest, ReadsAndWritesUnixTextWhenAsked) {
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
      {"a long UTF-8 line shortened by characters", "LANG=en_US.UTF-8",
       "Stra\xc3\x9f" "enbahn Fahrplan.txt\n", "STR\xc3\x9f" "EF~T\n"},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    options.env = {"DOSBATCH_TEXT=unix", c.locale};
    options.unset = {"LC_ALL", "LC_CTYPE", "LANG"};
    e2e::Result r = e2e::Run(e2e::Program("filesane"), {}, options);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }

  e2e::RunOptions options;
  options.env = {"DOSBATCH_TEXT=unix"};
  e2e::Result help = e2e::Run(e2e::Program("filesane"), {"/?"}, options);
  EXPECT_EQ(help.out.find('\r'), std::string::npos);
  EXPECT_NE(help.out.find("\nConverts standard input string to valid file name\n"
                          "and writes the result to the standard output.\n"),
            std::string::npos);
}

TEST(FilesaneTest, HelpOnlyForTheFirstWord) {
  e2e::Result help = Filesane("ignored\r\n", {"/?", "more"});
  EXPECT_EQ(help.out.substr(0, 14), "FILESANE v0.01");
  EXPECT_NE(help.out.find("\r\nConverts standard input string to valid file name\r\n"
                          "and writes the result to the standard output.\r\n"),
            std::string::npos);
  EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 3);
  EXPECT_EQ(help.status, 0);

  e2e::Result converted = Filesane("x y\r\n", {"first", "/?"});
  EXPECT_EQ(converted.out, "X_Y\r\n");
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
