// The Windows programs at home in cmd.exe: batch files that type the
// command tail as it stands, branch on IF ERRORLEVEL and read a value back
// with FOR /F, and the keyboard through the Windows console. They run only
// with a runner (make test-windows runs them under Wine).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/lapsereport.h"

namespace {

class WindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::UnderRunner()) GTEST_SKIP() << "needs the Windows programs and a runner (make test-windows)";
    char folder[] = "/tmp/suite-windows-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    if (!folder_.empty()) std::system(("rm -rf " + folder_).c_str());
  }

  // A batch file of the lines, each ended with CR LF as cmd.exe writes them.
  std::string Batch(const std::string& name, const std::vector<std::string>& lines) {
    std::string path = folder_ + "/" + name;
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    return path;
  }

  // The command line that runs a batch file in the runner's cmd.exe, in the
  // folder of the programs.
  std::string InCmd(const std::string& batch) {
    std::string bin = e2e::Program("prym");
    bin = bin.substr(0, bin.rfind('/'));
    return "cd '" + bin + "' && exec " + e2e::Runner() + " cmd /c '" + batch + "'";
  }

  // The folder as Windows names it, through the drive that Wine maps to /.
  std::string WindowsFolder() const {
    std::string path = "Z:" + folder_;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

  std::string folder_;
};

// cmd.exe and its console are the DOS text's home: the variable that asks
// a POSIX host for its own text changes nothing, and is not reported.
TEST_F(WindowsTest, TheFiltersKeepTheDosTextWhateverDosbatchTextSays) {
  e2e::RunOptions options;
  options.env = {"DOSBATCH_TEXT=unix", "LC_ALL=C.UTF-8"};
  options.input = "a\r\na\nb\r\n\xc3\xa9\r\n";
  e2e::Result norep = e2e::Run(e2e::Program("norep"), {}, options);
  EXPECT_EQ(norep.out, "a\r\na\nb\r\n\xc3\xa9\r\n");
  EXPECT_EQ(norep.err, "");
  e2e::Result filesane = e2e::Run(e2e::Program("filesane"), {}, options);
  EXPECT_EQ(filesane.out, "A\r\nA&B\r\n\xc3\xa9\r\n");
  options.env = {"DOSBATCH_TEXT=bogus"};
  EXPECT_EQ(e2e::Run(e2e::Program("norep"), {}, options).err, "");
  options.env = {};
  options.unset = {"DOSBATCH_TEXT"};  // what is the host's own text elsewhere
  EXPECT_EQ(e2e::Run(e2e::Program("norep"), {}, options).out, "a\r\na\nb\r\n\xc3\xa9\r\n");
}

TEST_F(WindowsTest, AMenuBranchesOnTheErrorlevelOfTheKeyPressed) {
  std::string menu = Batch("menu.bat", {
      "@echo off",
      "prym.exe /k:Y,N,ESC \"Go  on? \" >nul",
      "if errorlevel 5 goto escaped",
      "echo chose-something",
      "goto end",
      ":escaped",
      "echo chose-escape",
      ":end",
  });
  // cmd /c ends with the errorlevel the batch file was left with.
  struct {
    std::string key, answer;
    int errorlevel;
  } cases[] = {{"y", "chose-something", 0}, {"\x1b", "chose-escape", 5}};
  for (const auto& c : cases) {
    e2e::Terminal terminal("/bin/sh", {"-c", InCmd(menu)});
    // The prompt as typed: the two blanks inside the quotes stay. (The
    // console draws the blank at its end as a move of the cursor.)
    ASSERT_TRUE(terminal.WaitFor("Go  on?")) << terminal.Screen();
    terminal.Send("q");  // not in the list: ignored
    terminal.Send(c.key);
    EXPECT_TRUE(terminal.WaitFor(c.answer)) << terminal.Screen();
    EXPECT_EQ(terminal.Wait(), c.errorlevel);
  }
}

TEST_F(WindowsTest, KeysArriveAsThePcNamesThem) {
  std::string keys = Batch("keys.bat", {"@echo off", "prym.exe \"one:\"", "prym.exe \"two:\"",
                                        "prym.exe \"three:\"", "prym.exe \"four:\"", "prym.exe \"five:\""});
  e2e::Terminal terminal("/bin/sh", {"-c", InCmd(keys)});
  // Ctrl+C is left out: Wine's console cannot deliver it.
  struct {
    std::string prompt, sequence, name;
  } keysTyped[] = {{"one:", "\x1bOP", "F1"},      {"two:", "\x1b[1;5D", "CTRLLFT"}, {"three:", "\x1bx", "ALTX"},
                   {"four:", "\x1b[A", "UP"},      {"five:", "\x1b", "ESC"}};
  for (const auto& k : keysTyped) {
    // Each key only once its program reads keys, so that the terminal does not echo it.
    ASSERT_TRUE(terminal.WaitFor(k.prompt)) << terminal.Screen();
    terminal.Send(k.sequence);
    EXPECT_TRUE(terminal.WaitFor(k.name)) << k.name << terminal.Screen();
  }
  EXPECT_EQ(terminal.Wait(), 5);  // Esc was the last key
}

TEST_F(WindowsTest, ABatchFileReadsAStoredValueBackWithForF) {
  std::string store = Batch("store.bat", {
      "@echo off",
      "menv.exe COLOUR=deep blue",
      "for /f \"delims=\" %%v in ('menv.exe COLOUR') do set COLOUR=%%v",
      "echo colour=[%COLOUR%]",
  });
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + folder_ + "/master.env"};
  e2e::Result result = e2e::Run("/bin/sh", {"-c", InCmd(store)}, options);
  EXPECT_NE(result.out.find("colour=[deep blue]\r\n"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(result.status, 0);
}

// The command tail is the command line as typed after lapse.exe, so the
// blanks and quotes inside it reach LAPSE, and through "/c " the command
// processor, as they stand.
TEST_F(WindowsTest, LapseRunsTheCommandAsTypedLessTheOuterQuotesAndBlanks) {
  struct {
    std::string typed, command, output;  // typed: all after lapse.exe
  } cases[] = {
      {" \"\"", "", ""},
      {" \"echo a\"", "echo a", "a\r\n"},
      {" \"echo a", "\"echo a", "a\r\n"},  // a quote at one end stays (cmd.exe drops it)
      {" echo a\"", "echo a\"", "a\"\r\n"},
      {" \"", "\"", ""},
      {" \"echo\" \"B\"", "echo\" \"B", "\" \"B\r\n"},    // only the outermost pair goes
      {"    echo  b", "echo  b", " b\r\n"},                // blanks around go, those inside stay
      {" \"  echo  b  \"", "  echo  b  ", " b  \r\n"},
      {"\techo\tc\t", "\techo\tc\t", "c\t\r\n"},         // tabs are not blanks
  };
  for (const auto& c : cases) {
    std::string batch = Batch("lapse.bat", {"@echo off", "lapse.exe" + c.typed});
    e2e::Result r = e2e::Run("/bin/sh", {"-c", InCmd(batch)});
    lapsereport::ParsedReport report = lapsereport::Parse(r.out);
    ASSERT_TRUE(report.found) << c.typed << ": " << r.out << r.err;
    EXPECT_EQ(report.command, c.command) << c.typed;
    EXPECT_EQ(report.before, c.output) << c.typed;
    EXPECT_EQ(r.err, "") << c.typed;
    EXPECT_EQ(r.status, 0) << c.typed;
  }
}

TEST_F(WindowsTest, LapseEndsWithTheMessageOfACommandProcessorThatCannotRun) {
  std::ofstream(folder_ + "/plain") << "echo never\r\n";
  std::ofstream(folder_ + "/junk") << std::string(64, '\x01');
  struct {
    std::string comspec, message;
  } cases[] = {
      {"missing.exe", "COMSPEC not found"},
      {"plain", "Bad format"},       // a text file is no program
      {"junk", "Bad format"},
      {"", "Exec failure"},          // the folder itself: access denied
      {"plain\\cmd.exe", "Exec failure"},  // path not found
  };
  for (const auto& c : cases) {
    std::string comspec = WindowsFolder() + (c.comspec.empty() ? "" : "\\" + c.comspec);
    std::string batch = Batch("lapse.bat", {"@echo off", "set COMSPEC=" + comspec, "lapse.exe echo never"});
    e2e::Result r = e2e::Run("/bin/sh", {"-c", InCmd(batch)});
    EXPECT_EQ(r.err, c.message) << comspec;
    EXPECT_EQ(r.out, "") << comspec;
    EXPECT_EQ(r.status, 0) << comspec;
  }
}

}  // namespace
