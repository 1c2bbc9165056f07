#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/shellpane.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"
#include "tests/lapsereport.h"

namespace {

using lapsereport::Parse;
using lapsereport::ParsedReport;

const std::string Banner = "LAPSE 1.0\xE1";

// The command processor the commands run in: the host's /bin/sh, or with
// the Windows programs the runner's cmd.exe, which the runner names in
// COMSPEC itself. Both know echo, exit and > in the forms the cases use;
// cmd.exe ends its lines with CR LF.
bool InCmd() { return e2e::UnderRunner(); }

std::string OutputLine(const std::string& text) { return text + (InCmd() ? "\r\n" : "\n"); }

// A command of about a second.
std::vector<std::string> OneSecond() {
  if (InCmd()) return {"ping -n 2 127.0.0.1 >nul"};  // one second between the two pings
  return {"sleep", "1"};
}

// What LAPSE's elapsed time may exceed the time its whole run took by: the
// tick that starts the count is whole, and the report rounds to hundredths.
constexpr double OneTick = 0.07;

e2e::RunOptions WithShell() {
  e2e::RunOptions options;
  options.unset = {"COMSPEC"};
  options.env = {"COMSPEC=/bin/sh"};
  return options;
}

e2e::Result Lapse(const std::vector<std::string>& args, e2e::RunOptions options = WithShell()) {
  return e2e::Run(e2e::Program("lapse"), args, options);
}

// A command line for the host's shell, with LAPSE's path in place of LAPSE,
// run in the folder.
e2e::Result Shell(std::string line, const std::string& folder = "") {
  for (size_t at; (at = line.find("LAPSE")) != std::string::npos;) {
    line.replace(at, 5, e2e::ShellCommand(e2e::Program("lapse")));
  }
  e2e::RunOptions options = WithShell();
  options.directory = folder;
  return e2e::Run("/bin/sh", {"-c", line}, options);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  char date[16];
  std::strftime(date, sizeof date, "%m/%d/%Y", std::localtime(&now));
  return date;
}

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/lapse-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LapseTest, AnEmptyCommandLineGivesTheHelpScreenOnTheStandardError) {
  for (const char* line : {"LAPSE", "LAPSE     "}) {
    e2e::Result r = Shell(line);
    EXPECT_EQ(r.err, helptexts::Lapse) << line;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_EQ(r.status, 0) << line;
  }
}

// The host's text by default: the report and the help in Unix text; the
// banner's code page 437 byte E1h in UTF-8 (U+00DF) where the locale is UTF-8.
TEST(LapseTest, WritesTheHostsTextByDefault) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
  for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
    e2e::RunOptions options = WithShell();
    options.unset.push_back("DOSBATCH_TEXT");
    options.env.push_back(locale);
    e2e::Result r = Lapse({"echo", "hi"}, options);
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << locale;
    const std::string banner = std::string(locale) == "LC_ALL=C" ? "LAPSE 1.0\xE1" : "LAPSE 1.0\xC3\x9F";
    EXPECT_EQ(r.out.substr(0, 5 + banner.size()), "hi\n \n" + banner) << locale;
    // The report the DOS text would give, but for its line ends and the banner.
    std::string asDos;
    for (char c : r.out) asDos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    size_t at = asDos.find(banner);
    ASSERT_NE(at, std::string::npos) << locale;
    asDos.replace(at, banner.size(), Banner);
    ParsedReport report = Parse(asDos);
    EXPECT_TRUE(report.found) << locale << ": " << r.out;
    EXPECT_EQ(report.command, "echo hi") << locale;

    std::string help = fixtures::UnixText(helptexts::Lapse);
    help.replace(0, Banner.size(), banner);
    EXPECT_EQ(Lapse({}, options).err, help) << locale;
  }
}

// On a terminal of a UTF-8 locale the banner shows as the DOS screen showed
// it, in both modes; through a pipe the DOS mode keeps the byte.
TEST(LapseTest, TheBannerShowsAsOnTheDosScreenOnAUtf8Terminal) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "a POSIX terminal";
  for (const char* mode : {"DOSBATCH_TEXT=dos", "DOSBATCH_TEXT=unix"}) {
    e2e::Terminal::Options options;
    options.env = {"COMSPEC=/bin/sh", "LC_ALL=C.UTF-8", mode};
    e2e::Terminal terminal(e2e::Program("lapse"), {"true"}, options);
    EXPECT_EQ(terminal.Wait(), 0) << mode;
    EXPECT_TRUE(terminal.WaitFor("LAPSE 1.0\xC3\x9F  ")) << mode << ": " << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find('\xE1'), std::string::npos) << mode;
  }
  e2e::RunOptions piped = WithShell();
  piped.env.push_back("LC_ALL=C.UTF-8");
  EXPECT_NE(Lapse({"true"}, piped).out.find("LAPSE 1.0\xE1  "), std::string::npos);
}

TEST(LapseTest, ReportsInSevenLinesAfterTheCommandsOutput) {
  std::string today = Today();
  e2e::Result r = Lapse({"echo", "hi"});
  ParsedReport report = Parse(r.out);
  ASSERT_TRUE(report.found) << r.out;
  EXPECT_EQ(report.before, OutputLine("hi"));
  EXPECT_TRUE(report.date == today || report.date == Today()) << report.date;
  EXPECT_EQ(report.command, "echo hi");
  EXPECT_LE(report.elapsed, r.seconds + OneTick);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(LapseTest, TimesTheCommandByTheClockTick) {
  e2e::Result r = Lapse(OneSecond());
  ParsedReport report = Parse(r.out);
  ASSERT_TRUE(report.found) << r.out;
  EXPECT_GE(report.elapsed, 0.98);  // 18 ticks: a second, truncated
  EXPECT_LE(report.elapsed, r.seconds + OneTick);
  if (report.finish >= report.start) {
    EXPECT_NEAR(report.finish - report.start, report.elapsed, 0.011);
  }
}

// One argument is a command line, as DOS would have had it.
TEST(LapseTest, TakesOffOnlyTheOuterQuotesAndTheBlanksAround) {
  struct {
    std::vector<std::string> args;  // as the shell hands them over
    const char* command;            // as reported
    const char* output;             // what the command wrote
  } cases[] = {
      {{"\"\""}, "", ""},
      {{"\"echo a\""}, "echo a", "a\n"},
      {{"\"echo a"}, "\"echo a", ""},        // a quote at one end stays
      {{"echo a\""}, "echo a\"", ""},
      {{"\""}, "\"", ""},
      {{"/x:a b"}, "/x:a b", ""},              // no switch of LAPSE's own
      {{"\"echo\" \"B\""}, "echo\" \"B", ""},   // only the outermost pair goes
      {{"  echo  b  "}, "  echo  b  ", "b\n"},  // the quotes the shell took kept the blanks
      {{"\techo\tc\t"}, "\techo\tc\t", "c\n"},  // tabs are not blanks
  };
  for (const auto& c : cases) {
    e2e::Result r = Lapse(c.args);
    ParsedReport report = Parse(r.out);
    ASSERT_TRUE(report.found) << c.command << ": " << r.out;
    EXPECT_EQ(report.command, c.command);
    EXPECT_EQ(report.before, c.output) << c.command;
    EXPECT_EQ(r.status, 0) << c.command;
  }
}

// Two or more words run exactly as given: the shell sees each as one word,
// with nothing in it expanded, as the report shows.
TEST(LapseTest, RunsExactlyTheWordsItIsGiven) {
  const struct {
    std::vector<std::string> args;
    const char* command;
    const char* output;
  } cases[] = {
      {{"echo", "/k:a,b", "x=1", "user@host", "50%", "+-./_"}, "echo /k:a,b x=1 user@host 50% +-./_",
       "/k:a,b x=1 user@host 50% +-./_\n"},
      {{"printf", "%s|", "a$(echo no)b", "`echo no`", "$HOME", "a\\b", "*", ";", "a b", ""},
       "printf '%s|' 'a$(echo no)b' '`echo no`' '$HOME' 'a\\b' '*' ';' 'a b' ''",
       "a$(echo no)b|`echo no`|$HOME|a\\b|*|;|a b||"},
      {{"printf", "%s|", "it's", "\"quoted\"", ">x"}, "printf '%s|' 'it'\\''s' '\"quoted\"' '>x'",
       "it's|\"quoted\"|>x|"},
      {{"\"echo", "a\""}, "'\"echo' 'a\"'", ""},  // no outer quotes to take off
  };
  TempDir dir;
  e2e::RunOptions options = WithShell();
  options.directory = dir.Path();
  for (const auto& c : cases) {
    e2e::Result r = Lapse(c.args, options);
    ParsedReport report = Parse(r.out);
    ASSERT_TRUE(report.found) << c.command << ": " << r.out;
    EXPECT_EQ(report.command, c.command);
    EXPECT_EQ(report.before, c.output) << c.command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  // A file name is data, never code.
  const std::string name = "my $(touch PWNED) `touch PWNED` file.txt";
  std::ofstream(dir / name) << "data";
  e2e::Result r = Lapse({"cp", name, "copy"}, options);
  EXPECT_EQ(Contents(dir / "copy"), "data") << r.out << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "PWNED"));
}

// Whether a process runs: it is there and no zombie.
bool Runs(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// SIGTERM, SIGHUP and SIGQUIT sent to LAPSE go on to every process of its
// command, a grandchild too; LAPSE waits for it and reports, with exit code 0.
TEST(LapseTest, PassesTermHupAndQuitOnToItsCommandAndStillReports) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    const std::string sleeper = dir / "sleeper";
    e2e::Terminal::Options options;
    options.env = {"COMSPEC=/bin/sh"};
    options.outputToPipe = true;
    const std::string command = "sh -c 'echo $$ >" + sleeper + ".new; mv " + sleeper + ".new " + sleeper +
                                "; exec sleep 37'; echo after";
    e2e::Terminal terminal(e2e::Program("lapse"), {command}, options);
    ASSERT_TRUE(e2e::WaitUntil([&] { return std::filesystem::exists(sleeper); })) << terminal.Output();
    int pid = std::atoi(Contents(sleeper).c_str());
    ASSERT_GT(pid, 0);
    terminal.Signal(signal);
    EXPECT_EQ(terminal.Wait(), 0);
    EXPECT_FALSE(terminal.KilledBySignal());
    ParsedReport report = Parse(terminal.Output());
    ASSERT_TRUE(report.found) << terminal.Output();
    EXPECT_EQ(report.command, command);
    EXPECT_EQ(report.before, "");  // the shell ended too, before its echo
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Runs(pid); })) << "the command's sleep is left running";
  }
}

// The files by names relative to the folder, as both command processors
// read them; no blank before the command's own ">", which cmd.exe would echo.
TEST(LapseTest, RedirectionOfTheCommandAloneOrOfBoth) {
  TempDir dir;
  std::string file = dir / "FILE", file1 = dir / "FILE1", file2 = dir / "FILE2";

  e2e::Result both = Shell("LAPSE echo hi >FILE", dir.Path());
  EXPECT_EQ(both.out, "");
  ParsedReport report = Parse(Contents(file));
  ASSERT_TRUE(report.found) << Contents(file);
  EXPECT_EQ(report.before, OutputLine("hi"));
  EXPECT_EQ(report.command, "echo hi");

  e2e::Result commandOnly = Shell("LAPSE \"echo hi>FILE1\"", dir.Path());
  EXPECT_EQ(Contents(file1), OutputLine("hi"));
  report = Parse(commandOnly.out);
  ASSERT_TRUE(report.found) << commandOnly.out;
  EXPECT_EQ(report.before, "");
  EXPECT_EQ(report.command, "echo hi>FILE1");

  for (std::string line : {"LAPSE \"echo ho>FILE1\" >FILE2", "LAPSE >FILE2 \"echo ho>FILE1\""}) {
    e2e::Result separate = Shell(line, dir.Path());
    EXPECT_EQ(separate.out, "") << line;
    EXPECT_EQ(Contents(file1), OutputLine("ho")) << line;
    report = Parse(Contents(file2));
    ASSERT_TRUE(report.found) << line;
    EXPECT_EQ(report.before, "") << line;
    std::filesystem::remove(file1);
  }
}

TEST(LapseTest, ExitCodeIsZeroWhateverTheCommandDoes) {
  std::vector<std::vector<std::string>> commands = {{"exit", "3"}, {"no-such-command-anywhere"}};
  if (!InCmd()) commands.insert(commands.end(), {{"false"}, {"kill", "-9", "$$"}});
  for (const std::vector<std::string>& args : commands) {
    e2e::Result r = Lapse(args);
    EXPECT_TRUE(Parse(r.out).found) << args[0] << ": " << r.out;
    EXPECT_EQ(r.status, 0) << args[0];
  }
}

TEST(LapseTest, ACommandProcessorThatCannotRunEndsWithItsMessageAndZero) {
  TempDir dir;
  std::string notExecutable = dir / "plain", junk = dir / "junk";
  std::ofstream(notExecutable) << "echo never\n";
  std::ofstream(junk) << std::string(64, '\x01');
  chmod(junk.c_str(), 0755);
  struct {
    std::string comspec;
    const char* message;
  } cases[] = {
      {dir / "missing", "COMSPEC not found"},
      {"", "COMSPEC not found"},
      {notExecutable, "Exec failure"},  // access denied
      {dir / "", "Exec failure"},       // a directory
      {notExecutable + "/sh", "Exec failure"},  // path not found
      {junk, "Bad format"},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options = WithShell();
    options.env = {"COMSPEC=" + c.comspec};
    e2e::Result r = Lapse({"echo", "never"}, options);
    EXPECT_EQ(r.err, c.message) << c.comspec;
    EXPECT_EQ(r.out, "") << c.comspec;
    EXPECT_EQ(r.status, 0) << c.comspec;
  }
}

TEST(LapseTest, FindsComspecBehindLongEntries) {
  e2e::RunOptions options = WithShell();
  // Named to come first also where the environment is sorted (Windows).
  options.env = {"A_LAPSE_TEST_FIRST=" + std::string(5000, 'x'), "B_LAPSE_TEST_SECOND=" + std::string(100, 'y'),
                 "COMSPEC=/bin/sh"};
  e2e::Result r = Lapse({"echo", "found"}, options);
  EXPECT_EQ(Parse(r.out).before, OutputLine("found")) << r.out << r.err;
}

TEST(LapseTest, AFailedWriteOfTheReportGivesTheIoErrorReport) {
  struct {
    bool closed;
    const char* firstLine;
  } cases[] = {{true, "I/O Error 6\\. Invalid handle"}, {false, "I/O Error 29\\. Write fault"}};
  for (const auto& c : cases) {
    e2e::RunOptions options = WithShell();
    options.closeOutput = c.closed;
    options.outputToDevFull = !c.closed;
    e2e::Result r = Lapse({"exit", "0"}, options);
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex(std::string(c.firstLine) + "\r\nFile: CON, Traceback: [0-9A-F]{4}, [0-9A-F]{4}\r\n")))
        << r.err;
    EXPECT_EQ(r.status, 0);
  }
  // A reader that has gone is a failed write too, and still exit code 0.
  TempDir dir;
  e2e::Result r = Shell("{ " + e2e::UntilThere("gone") + "; LAPSE exit 0; echo \"status $?\" >&2; } | "
                        "{ exec <&-; : >gone; }",
                        dir.Path());
  EXPECT_TRUE(std::regex_match(r.err, std::regex("I/O Error 29\\. Write fault\r\nFile: CON, Traceback: "
                                                 "[0-9A-F]{4}, [0-9A-F]{4}\r\nstatus 0\n")))
      << r.err;
}

// The command as it is run, after the trimming and without the outer
// quotes, holds up to 252 characters, whether it came as words (on POSIX
// each quoted for the shell where it needs it) or as one argument that the
// tail puts back into quotes.
TEST(LapseTest, ACommandTooLongForTheCommandLineIsNeverRun) {
  TempDir dir;
  std::string marker = dir / "ran";
  e2e::RunOptions options = WithShell();
  options.directory = dir.Path();
  // The command makes the file "ran" in the folder: as a command line the
  // rest is a comment to the shell and more to echo to cmd.exe; as words for
  // a POSIX shell, which quotes none of them, a second file to touch.
  bool shellWords = false;
  auto command = [&shellWords](size_t length) {
    std::string fixed = shellWords ? "touch ran " : "echo x >ran #";
    return fixed + std::string(length - fixed.size(), 'c');
  };
  auto words = [](const std::string& line) {
    std::vector<std::string> split;
    std::istringstream in(line);
    for (std::string word; in >> word;) split.push_back(word);
    return split;
  };
  for (bool asOneArgument : {false, true}) {
    SCOPED_TRACE(asOneArgument ? "one argument" : "words");
    shellWords = !asOneArgument && !InCmd();
    std::string longest = command(252);
    e2e::Result r = Lapse(asOneArgument ? std::vector<std::string>{longest} : words(longest), options);
    EXPECT_EQ(Parse(r.out).command, longest) << r.err;
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);

    std::string tooLong = command(253);
    r = Lapse(asOneArgument ? std::vector<std::string>{tooLong} : words(tooLong), options);
    EXPECT_EQ(r.err, "Command line too long: nothing run");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
  // The quotes a word needs count: 252 characters as given, 254 as run.
  if (!InCmd()) {
    e2e::Result r = Lapse({"touch", "ran", "$" + std::string(241, 'c')}, options);
    EXPECT_EQ(r.err, "Command line too long: nothing run");
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
  // Past what the tail holds at all.
  e2e::Result r = Lapse({command(300)}, options);
  EXPECT_EQ(r.err, "Command line too long: nothing run");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// A first word that the shell would read as more than a command's name is
// the command's name all the same: one like an option of the shell's, an
// assignment, a reserved word. Here programs of those names on the PATH,
// which say how they were called.
TEST(LapseTest, TheFirstWordIsTheCommandWhateverTheShellWouldMakeOfIt) {
  if (InCmd()) GTEST_SKIP() << "words for a POSIX shell";
  const struct {
    const char* name;
    const char* command;  // as run
  } cases[] = {
      {"-x", "-x -c one"},  // after --
      {"+x", "+x -c one"},
      {"A=1", "'A=1' -c one"},
      {"if", "'if' -c one"},
  };
  TempDir dir;
  e2e::RunOptions options = WithShell();
  const char* path = std::getenv("PATH");
  options.env.push_back("PATH=" + dir.Path() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  for (const auto& c : cases) {
    std::ofstream(dir / c.name) << "#!/bin/sh\necho \"$0 $*\" >\"$(dirname \"$0\")/said\"\n";
    std::filesystem::permissions(dir / c.name, std::filesystem::perms::owner_all);
    e2e::Result r = Lapse({c.name, "-c", "one"}, options);
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(Parse(r.out).command, c.command);
    EXPECT_EQ(Contents(dir / "said"), dir / c.name + " -c one\n");
    std::filesystem::remove(dir / "said");
  }
  // Without such a program, the shell's own message names the command.
  e2e::Result r = Lapse({"-no-such-command"});
  EXPECT_NE(r.err.find("-no-such-command"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("requires an argument"), std::string::npos) << r.err;
  EXPECT_EQ(Parse(r.out).command, "-no-such-command");
}

// What /proc tells of the child of the parent with the command name.
struct ChildState {
  bool found = false;
  int pid = 0;
  char state = 0;   // T: stopped
  int group = 0;    // its process group
  int terminalGroup = 0;  // its terminal's foreground group
};
ChildState ChildNamed(int parent, const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    size_t open = line.find('(');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    ChildState child;
    int ppid = 0, session = 0, tty = 0;
    rest >> child.state >> ppid >> child.group >> session >> tty >> child.terminalGroup;
    if (ppid == parent && line.substr(open + 1, close - open - 1) == name) {
      child.found = true;
      child.pid = std::atoi(entry.path().filename().c_str());
      return child;
    }
  }
  return {};
}

// Whether a process with the parent and the command name runs.
bool HasChild(int parent, const std::string& name) { return ChildNamed(parent, name).found; }

// The command would sleep for ten minutes, which no wait of the tests lasts.
TEST(LapseTest, CtrlCEndsTheCommandAndTheReportStillComes) {
  e2e::Terminal::Options options;
  options.env = {"COMSPEC=/bin/sh"};
  options.outputToPipe = true;
  const auto start = std::chrono::steady_clock::now();
  e2e::Terminal terminal(e2e::Program("lapse"), {"exec sleep 600"}, options);
  // Ctrl+C once the command runs: the shell itself may take a Ctrl+C that
  // comes between two of its commands for its own.
  ASSERT_TRUE(e2e::WaitUntil([&terminal] { return HasChild(terminal.Pid(), "sleep"); }));
  terminal.Send("\x03");
  EXPECT_EQ(terminal.Wait(), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ParsedReport report = Parse(terminal.Output());
  ASSERT_TRUE(report.found) << terminal.Output();
  EXPECT_EQ(report.command, "exec sleep 600");
  EXPECT_LE(report.elapsed, seconds + OneTick);
}

// Whether the child runs, not stopped, in the foreground of its terminal.
bool RunsInTheForeground(int parent, const std::string& name) {
  ChildState child = ChildNamed(parent, name);
  return child.found && child.state != 'T' && child.terminalGroup == child.group;
}

// The command is part of LAPSE's job, as if the shell ran it there: Ctrl+Z
// at the terminal stops the whole job, LAPSE alone or a pipeline around
// it, and the terminal is the shell's again; fg goes on with all of it,
// and Ctrl+C ends the command and reaches the rest of the job too, as the
// terminal would have given it to all of it: cat ends by it (130), so that
// LAPSE's report has no reader there.
TEST(LapseTest, TheCommandTakesCtrlZAndCtrlCAtTheTerminalAsPartOfLapsesJob) {
  if (!e2e::ShellPane::Available()) GTEST_SKIP() << "no tmux or bash";
  const struct {
    const char* after;  // what follows LAPSE and its command on the line
    const char* status;
    bool reportShown;
  } cases[] = {
      {"", "rc=0", true},
      {" | cat", "rc=130", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    e2e::ShellPane shell;
    ASSERT_TRUE(shell.Start()) << shell.Screen();
    shell.Type("COMSPEC=/bin/sh " + e2e::Program("lapse") + " sleep 37" + c.after);
    int lapse = 0;
    ASSERT_TRUE(shell.WaitFor([&] {
      lapse = ChildNamed(shell.ShellPid(), "lapse").pid;
      return lapse > 0 && RunsInTheForeground(lapse, "sh");
    })) << shell.Screen();
    const int command = ChildNamed(lapse, "sh").pid;
    shell.Keys("C-z");
    ASSERT_TRUE(shell.Shows("Stopped")) << shell.Screen();
    EXPECT_EQ(shell.Stty(), shell.FoundModes());
    shell.Type("fg");
    // Ctrl+C once the command runs again with the terminal its own.
    ASSERT_TRUE(shell.WaitFor([&] { return RunsInTheForeground(lapse, "sh"); })) << shell.Screen();
    shell.Keys("C-c");
    if (c.reportShown) {
      EXPECT_TRUE(shell.Shows("Command line: sleep 37\n")) << shell.Screen();
      EXPECT_TRUE(shell.Shows("Elapsed time: ")) << shell.Screen();
    }
    shell.Type("echo \"rc=$?\"");
    EXPECT_TRUE(shell.Shows(c.status)) << shell.Screen();
    EXPECT_EQ(shell.Stty(), shell.FoundModes());
    EXPECT_FALSE(Runs(lapse));
    EXPECT_FALSE(Runs(command));
  }
}

// A /bin/sh script around LAPSE sees a Ctrl+C or Ctrl+\ of the terminal as
// if it had run the command itself, and ends there, after LAPSE's report;
// a SIGQUIT sent to LAPSE is passed on to the command alone, and the script
// goes on.
TEST(LapseTest, AScriptAroundLapseEndsOnTheTerminalsInterrupt) {
  if (!e2e::ShellPane::Available()) GTEST_SKIP() << "no tmux or bash";
  const struct {
    const char* keys;  // or
    int signal;        // sent to LAPSE
    bool scriptGoesOn;
  } cases[] = {
      {"C-c", 0, false},
      {"-H 1c", 0, false},  // Ctrl+\ .
      {nullptr, SIGQUIT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys != nullptr ? c.keys : "SIGQUIT");
    e2e::ShellPane shell;
    ASSERT_TRUE(shell.Start()) << shell.Screen();
    shell.Type("COMSPEC=/bin/sh sh -c \"" + e2e::Program("lapse") + " sleep 37; echo next\"");
    int lapse = 0;
    ASSERT_TRUE(shell.WaitFor([&] {
      int script = ChildNamed(shell.ShellPid(), "sh").pid;
      lapse = script > 0 ? ChildNamed(script, "lapse").pid : 0;
      return lapse > 0 && RunsInTheForeground(lapse, "sh");
    })) << shell.Screen();
    if (c.keys != nullptr) {
      shell.Keys(c.keys);
    } else {
      kill(lapse, c.signal);
    }
    EXPECT_TRUE(shell.Shows("Elapsed time: ")) << shell.Screen();
    shell.Type("echo \"after $((6 * 7))\"");  // whatever the script was to write came before
    ASSERT_TRUE(shell.Shows("after 42")) << shell.Screen();
    EXPECT_EQ(shell.Screen().find("\nnext\n") != std::string::npos, c.scriptGoesOn) << shell.Screen();
    EXPECT_EQ(shell.Stty(), shell.FoundModes());
  }
}

// A command processor that cannot start leaves the terminal to LAPSE for
// its message: with tostop a write from outside the foreground would stop
// LAPSE instead.
TEST(LapseTest, ACommandProcessorThatCannotStartGivesTheTerminalBack) {
  if (!e2e::ShellPane::Available()) GTEST_SKIP() << "no tmux or bash";
  TempDir dir;
  std::string junk = dir / "junk";
  std::ofstream(junk) << std::string(64, '\x01');
  chmod(junk.c_str(), 0755);
  e2e::ShellPane shell;
  ASSERT_TRUE(shell.Start()) << shell.Screen();
  shell.Type("stty tostop; COMSPEC=" + junk + " " + e2e::Program("lapse") + " echo never; echo \"rc=$?\"");
  EXPECT_TRUE(shell.Shows("Bad formatrc=0")) << shell.Screen();
  EXPECT_EQ(shell.Screen().find("Stopped"), std::string::npos) << shell.Screen();
}

// Whether the process ignores the signal, as /proc tells.
bool Ignores(int pid, int signal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
  }
  return false;
}

// A SIGTERM that comes while the command starts is passed on all the same:
// each run sends it as soon as LAPSE has SIGINT ignored for the command's
// run, just before it starts the command, which would otherwise have run to
// its end and written "finished".
TEST(LapseTest, ASigtermWhileTheCommandStartsStillReachesIt) {
  if (InCmd()) GTEST_SKIP() << "POSIX signals";
  e2e::Terminal::Options options;
  options.env = {"COMSPEC=/bin/sh"};
  options.outputToPipe = true;
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    e2e::Terminal terminal(e2e::Program("lapse"), {"sleep 37; echo finished"}, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::WaitLimitMs);
    while (!Ignores(terminal.Pid(), SIGINT) && std::chrono::steady_clock::now() < deadline) {
    }
    terminal.Signal(SIGTERM);
    ASSERT_EQ(terminal.Wait(), 0);
    ParsedReport report = Parse(terminal.Output());
    ASSERT_TRUE(report.found) << terminal.Output();
    ASSERT_EQ(report.before, "");
  }
}

}  // namespace
