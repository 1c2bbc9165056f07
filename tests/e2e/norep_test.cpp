#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// Without a controlling terminal the console is the standard error.
e2e::Result Norep(const std::string& input, const std::vector<std::string>& args = {}) {
  e2e::RunOptions options;
  options.input = input;
  return e2e::Run(e2e::Program("norep"), args, options);
}

struct FilterCase {
  const char* name;
  std::vector<std::string> args;
  std::string input, output;
};

TEST(NorepTest, DropsLinesWhoseWindowRepeatsTheLineBefore) {
  const FilterCase cases[] = {
      {"adjacent repeats only", {}, "a\r\na\r\nb\r\na\r\n", "a\r\nb\r\na\r\n"},
      {"a run shrinks to its first line", {}, "x\r\nx\r\nx\r\ny\r\ny\r\n", "x\r\ny\r\n"},
      {"start column", {"/s3"}, "xxABC\r\nyyABC\r\nzzABD\r\n", "xxABC\r\nzzABD\r\n"},
      {"start column with a colon", {"/s:3"}, "xxABC\r\nyyABC\r\n", "xxABC\r\n"},
      {"column count 2", {"/c2"}, "abX\r\nabY\r\n", "abX\r\n"},
      {"column count 3", {"/c3"}, "abX\r\nabY\r\n", "abX\r\nabY\r\n"},
      {"both, in any order", {"/c1", "/s2"}, "aXb\r\nbXc\r\ncYd\r\n", "aXb\r\ncYd\r\n"},
      {"empty windows are equal", {"/s5"}, "abc\r\nxy\r\n", "abc\r\n"},
      {"the first line is always written", {"/s5"}, "\r\nab\r\nabcdE\r\n", "\r\nabcdE\r\n"},
      {"a window cut at the line end", {"/s2", "/c3"}, "xab\r\nyabc\r\nzab\r\n", "xab\r\nyabc\r\nzab\r\n"},
      {"empty after empty", {}, "a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"empty after a line with an empty window", {"/s3"}, "ab\r\n\r\nabc\r\n", "ab\r\nabc\r\n"},
      {"case counts", {}, "Abc\r\nabc\r\n", "Abc\r\nabc\r\n"},
      {"blanks count", {}, "a\r\na \r\n", "a\r\na \r\n"},
      {"the largest columns", {"/s255", "/c255"}, "a\r\nb\r\n", "a\r\n"},
      {"words without a slash are ignored", {"file.txt", "/s2", "out"}, "xa\r\nya\r\n", "xa\r\n"},
      {"empty input", {}, "", ""},
      {"a last line without a line end", {}, "a\r\nb", "a\r\nb\r\n"},
      {"CR alone ends a line", {}, "a\ra\rb\r", "a\r\nb\r\n"},
      {"1Ah ends the input", {}, "a\r\nb\x1a" "c\r\nd\r\n", "a\r\nb\r\n"},
      {"1Ah at a line start", {}, "a\r\n\x1a" "b\r\n", "a\r\n"},
      {"LF-only input is one line", {}, "a\na\nb\n", "a\na\nb\n\r\n"},
      {"bytes above 127 pass", {}, "\x82\xff\r\n\x82\xff\r\n\x01\r\n", "\x82\xff\r\n\x01\r\n"},
      {"long lines are cut to 255", {}, std::string(300, 'a') + "\r\n" + std::string(256, 'a') + "\r\nb\r\n",
       std::string(255, 'a') + "\r\nb\r\n"},
  };
  for (const FilterCase& c : cases) {
    e2e::Result r = Norep(c.input, c.args);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST(NorepTest, MovesLargeInputThroughItsBuffers) {
  // Pairs of equal lines of many lengths, so that lines and line ends fall
  // across the ends of the buffers.
  std::string input, output;
  for (int i = 0; i < 40000; ++i) {
    std::string line = std::string(size_t(i / 2 % 40), 'x') + std::to_string(i / 2);
    input += line + (i % 3 == 0 ? "\r" : "\r\n");
    if (i % 2 == 0) output += line + "\r\n";
  }
  e2e::Result r = Norep(input);
  EXPECT_EQ(r.out, output);
  EXPECT_EQ(r.status, 0);
}

struct ErrorCase {
  std::vector<std::string> args;
  std::string console;
};

TEST(NorepTest, SwitchErrorsGoToTheConsoleWithExitCode1) {
  const ErrorCase cases[] = {
      {{"/s0"}, "Invalid value for the start column\r\n"},
      {{"/s256"}, "Invalid value for the start column\r\n"},
      {{"/s-1"}, "Invalid value for the start column\r\n"},
      {{"/c0"}, "Invalid value for the column count\r\n"},
      {{"/C:300"}, "Invalid value for the column count\r\n"},
      {{"/s2", "/s3"}, "Invalid or conflicting options: S3\r\n"},
      {{"/x"}, "Invalid or conflicting options: X\r\n"},
      {{"/s2/x"}, "Invalid or conflicting options: X\r\n"},
      {{"a/b"}, "Invalid or conflicting options: B\r\n"},
      {{"/s"}, "/S:: missing number\r\n"},
      {{"/s:"}, "/S:: missing number\r\n"},
      {{"/s99999"}, "/S:99999: number is too big\r\n"},
      {{"/s123456"}, "/S:123456: number is invalid or too big\r\n"},
      {{"/c+"}, "/C:+: numeric error\r\n"},
      {{std::string(130, 'x')}, "Command line too long\r\n"},
  };
  for (const ErrorCase& c : cases) {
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
  ASSERT_EQ(r.err.substr(0, 10), "NOREP 0.02");
  EXPECT_EQ(r.err.substr(r.err.find("\r\n") + 2),
            "Removes duplicate adjacent lines from the standard input and writes\r\n"
            "the rest of the lines to the standard output.\r\n"
            "\r\n"
            "Syntax:\r\n"
            "\r\n"
            "  NOREP switches <file1 >file2\r\n"
            "\r\n"
            "Switches:\r\n"
            "\r\n"
            " /sn - n is the start column of the comparision. The default is 1.\r\n"
            " /cn - n is the count of columns to compare. The default is 255.\r\n");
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

// The host's text, asked for with DOSBATCH_TEXT=unix (Windows keeps DOS's,
// which WindowsTest checks).
const std::vector<std::string> UnixBytes = {"DOSBATCH_TEXT=unix", "LC_ALL=C"};
const std::vector<std::string> UnixUtf8 = {"DOSBATCH_TEXT=unix", "LC_ALL=C.UTF-8"};

struct TextModeCase {
  const char* name;
  std::vector<std::string> env, args;
  std::string input, output;
};

TEST(NorepTest, ReadsAndWritesUnixTextWhenAsked) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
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
      {"the DOS text when the value is dos", {"DOSBATCH_TEXT=dos"}, {}, "a\na\r\na\na\r\n", "a\na\r\n"},
      {"the DOS text when it is empty", {"DOSBATCH_TEXT="}, {}, "a\n", "a\n\r\n"},
  };
  for (const TextModeCase& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    options.env = c.env;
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
  e2e::Result r = e2e::Run(e2e::Program("norep"), {"/x"}, options);
  EXPECT_EQ(r.err, "Invalid or conflicting options: X\n");
  EXPECT_EQ(r.status, 1);

  options.input = "a\r\na\r\n";
  options.env = {"DOSBATCH_TEXT=Unix"};
  r = e2e::Run(e2e::Program("norep"), {}, options);
  EXPECT_EQ(r.err, "DOSBATCH_TEXT=\"Unix\" is not dos or unix: the DOS text conventions apply\r\n");
  EXPECT_EQ(r.out, "a\r\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
