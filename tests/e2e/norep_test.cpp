/*
 * Runs the norep filter as a separate process, feeds it text on the standard input and compares
 * the lines it keeps, its messages and its exit status. The filter cases and switch errors come
 * from tables outside this code and are run here against the real program. Most tests expect DOS
 * text with CR LF; those for the host's text unset DOSBATCH_TEXT or set it themselves, and are
 * skipped under the runner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/filtercases.h"
#include "tests/helptexts.h"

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
  // The help wins over the invalid /x that follows it, and the input line is not copied to the
  // output.
  e2e::Result r = Norep("a\r\n", {"/s2", "/?", "/x"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, helptexts::Norep);
}

TEST(NorepTest, TheConsoleIsTheTerminalEvenWhenTheOutputIsRedirected) {
  // The standard output goes to a pipe while the terminal stays, so a message sent to the wrong
  // one would show up in Output().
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

// The host's text, with DOSBATCH_TEXT unset (Windows keeps DOS's, which
// WindowsTest checks).
const std::vector<std::string> UnixBytes = {"LC_ALL=C"};
// The same bytes count differently here: é is one column, but two under LC_ALL=C.
const std::vector<std::string> UnixUtf8 = {"LC_ALL=C.UTF-8"};

struct TextModeCase {
  const char* name;
  std::vector<std::string> env, args;
  std::string input, output;
  // Cases that set DOSBATCH_TEXT in env give an empty list here, so that the variable is not taken
  // away again.
  std::vector<std::string> unset = {"DOSBATCH_TEXT"};
};

// With /s2 /c1 the window is the second column. In bytes that is A9 against A8, so both lines
// stay; in UTF-8 it is x in both, so the second goes. In the dos case a lone LF ends no line, so
// the input is the line "a\na" twice.
TEST(NorepTest, ReadsAndWritesTheHostsTextByDefault) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
  // Each é takes two bytes, so the cut at 255 characters falls after 510 bytes, where a cut by
  // bytes would split a character.
  std::string e300;
  for (int i = 0; i < 300; ++i) e300 += "\xc3\xa9";
  const TextModeCase cases[] = {
      {"LF ends and is written", UnixBytes, {}, "apple\napple\nbanana\n", "apple\nbanana\n"},
      {"CR LF and CR end too", UnixBytes, {}, "a\r\na\rb\r\nb\n", "a\nb\n"},
      {"1Ah is a character", UnixBytes, {}, "a\x1a\na\x1a\nb\n", "a\x1a\nb\n"},
      {"a last line without a line end", UnixBytes, {}, "a\nb", "a\nb\n"},
      {"long lines cut to 255", UnixBytes, {}, std::string(300, 'a') + "\n" + std::string(256, 'a') + "\nb\n",
       std::string(255, 'a') + "\nb\n"},
      {"columns are bytes without a UTF-8 locale", UnixBytes, {"/s2", "/c1"}, "\xc3\xa9x\n\xc3\xa8x\n",
       "\xc3\xa9x\n\xc3\xa8x\n"},
      {"columns are characters in UTF-8", UnixUtf8, {"/s2", "/c1"}, "\xc3\xa9x\n\xc3\xa8x\n", "\xc3\xa9x\n"},
      {"/c counts characters", UnixUtf8, {"/c1"}, "\xc3\xa9" "a\n\xc3\xa9" "b\n\xc3\xa8" "a\n",
       "\xc3\xa9" "a\n\xc3\xa8" "a\n"},
      {"255 characters, not bytes", UnixUtf8, {}, e300 + "\n" + e300 + "\n", e300.substr(0, 510) + "\n"},
      {"kept lines as read, invalid bytes too", UnixUtf8, {}, "\xff\xfe\n\xff\xfe\nx\xe9\n", "\xff\xfe\nx\xe9\n"},
      {"the DOS text when the value is dos", {"DOSBATCH_TEXT=dos"}, {}, "a\na\r\na\na\r\n", "a\na\r\n", {}},
      {"the host's text when it is empty", {"DOSBATCH_TEXT="}, {}, "a\r\na\n", "a\n", {}},
      {"the host's text when it is unix", {"DOSBATCH_TEXT=unix"}, {}, "a\r\na\n", "a\n", {}},
  };
  for (const TextModeCase& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    options.env = c.env;
    options.unset = c.unset;
    e2e::Result r = e2e::Run(e2e::Program("norep"), c.args, options);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST(NorepTest, MessagesEndWithLfInUnixTextAndAnUnknownModeIsReported) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
  e2e::RunOptions options;
  options.input = "a\r\n";
  options.env = UnixBytes;
  options.unset = {"DOSBATCH_TEXT"};
  e2e::Result r = e2e::Run(e2e::Program("norep"), {"/x"}, options);
  EXPECT_EQ(r.err, "Invalid or conflicting options: X\n");
  EXPECT_EQ(r.status, 1);

  options.input = "a\r\na\r\n";
  // The value is compared with its case, so Unix is unknown. It is reported, but the filter still
  // runs and exits with 0. options.unset still names the variable, and the message expected below
  // needs the value in env to reach the program all the same.
  options.env = {"DOSBATCH_TEXT=Unix"};
  r = e2e::Run(e2e::Program("norep"), {}, options);
  EXPECT_EQ(r.err, "DOSBATCH_TEXT=\"Unix\" is not dos or unix: the Unix text conventions apply\n");
  EXPECT_EQ(r.out, "a\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
