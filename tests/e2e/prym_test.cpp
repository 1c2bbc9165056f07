#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/keypairs.h"
#include "tests/e2e/shellpane.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using fixtures::Block;
using fixtures::Lines;
using fixtures::ReadFile;
using fixtures::WriteFile;
using Clock = std::chrono::steady_clock;

const std::string Prym = e2e::Program("prym");
using e2e::KeyPairs;
using helptexts::PrymHint;

const std::string HideCursor = "\x1b[?25l";
const std::string ShowCursor = "\x1b[?25h";

// What the keyboard of xterm and tmux sends.
const std::string Esc = "\x1b";
// Starts with the same byte as a lone Esc, so Esc sent just ahead of other bytes could be taken as
// the start of a sequence.
const std::string F1 = "\x1bOP";
const std::string Backspace = "\x7f";  // the terminal's erase character

// What is left of a run once the program has ended. The screen holds the bytes as they were sent,
// escape sequences included, which is why tests compare it with sequences.
struct Prompted {
  int status = -1;
  std::string out;     // the standard output
  std::string screen;  // what the terminal showed
  std::string settingsAfter;
  std::string settingsBefore;
};

// The caller owns the terminal, so several can run side by side. The size matters to /@row,col,
// whose limits follow it.
std::unique_ptr<e2e::Terminal> StartPrym(const std::vector<std::string>& args, std::vector<std::string> env = {},
                                         int rows = 25, int columns = 80) {
  e2e::Terminal::Options options;
  options.outputToPipe = true;
  options.env = std::move(env);
  options.rows = rows;
  options.columns = columns;
  return std::make_unique<e2e::Terminal>(Prym, args, options);
}

Prompted Finish(e2e::Terminal& terminal) {
  Prompted result;
  // The wait comes first: before the program has ended, its output may be incomplete and the
  // terminal's settings may still be those for reading keys.
  result.status = terminal.Wait();
  result.out = terminal.Output();
  result.screen = terminal.Screen();
  result.settingsAfter = terminal.Settings();
  result.settingsBefore = terminal.InitialSettings();
  return result;
}

// Runs PRYM in a terminal and types each of `keys` once PRYM reads keys.
// Each key but the last must show on the standard output (with /codes)
// before the next is sent, so that a lone Esc stays a lone Esc.
Prompted PressKeys(const std::vector<std::string>& args, const std::vector<std::string>& keys,
                   std::vector<std::string> env = {}) {
  std::unique_ptr<e2e::Terminal> terminal = StartPrym(args, std::move(env));
  EXPECT_TRUE(terminal->WaitForKeyMode()) << terminal->Screen();
  auto lines = [&terminal] {
    const std::string out = terminal->Output();
    return std::count(out.begin(), out.end(), '\n');
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto linesBefore = lines();
    terminal->Send(keys[i]);
    if (i + 1 == keys.size()) break;
    EXPECT_TRUE(terminal->WaitUntil([&] { return lines() > linesBefore; })) << "no line for key " << i;
  }
  return Finish(*terminal);
}

Prompted PressKey(const std::vector<std::string>& args, const std::string& key) { return PressKeys(args, {key}); }

// The last cursor visibility the program left on the screen: true unless it
// hid the cursor and never showed it again.
bool CursorLeftVisible(const std::string& screen) {
  size_t hidden = screen.rfind(HideCursor);
  return hidden == std::string::npos || screen.rfind(ShowCursor) > hidden;
}

struct KeyCase {
  const char* key;
  std::vector<std::string> args;
  std::string sent;
  std::string out;
  int status;
};

TEST(PrymKeysTest, NamesOneKeyOfEveryFamily) {
  const KeyCase cases[] = {
      {"a", {}, "a", "A\r\n", 0},
      {"a with /s", {"/s"}, "a", "a\r\n", 0},
      {"Shift+A with /s", {"/s"}, "A", "A\r\n", 0},
      {"digit", {}, "5", "5\r\n", 0},
      {"Space", {}, " ", "SPACE\r\n", 0},
      {"Enter", {}, "\r", "CTRLM\r\n", 0},
      {"Ctrl+J", {}, "\n", "CTRLJ\r\n", 0},
      {"Tab", {}, "\t", "CTRLI\r\n", 0},
      {"Shift+Tab", {}, "\x1b[Z", "SHFTTAB\r\n", 0},
      {"Backspace", {}, Backspace, "CTRLH\r\n", 0},
      {"Esc", {}, Esc, "ESC\r\n", 5},
      {"Ctrl+C", {}, "\x03", "CTRLC\r\n", 0},
      {"F1 (xterm)", {}, F1, "F1\r\n", 0},
      {"F1 (tmux)", {}, "\x1b[11~", "F1\r\n", 0},
      {"F10", {}, "\x1b[21~", "F10\r\n", 0},
      {"Shift+F1", {}, "\x1b[1;2P", "SHFTF1\r\n", 0},
      {"Ctrl+F2", {}, "\x1b[1;5Q", "CTRLF2\r\n", 0},
      {"Alt+F3", {}, "\x1b[1;3R", "ALTF3\r\n", 0},
      {"Alt+X", {}, "\x1bx", "ALTX\r\n", 0},
      {"Alt+F1 (rxvt)", {}, "\x1b\x1b[11~", "ALTF1\r\n", 0},
      {"Alt+Up (rxvt), which no row names", {"/codes"}, "\x1b\x1b[A", "0 152\r\nUNDEF\r\n", 0},
      {"Ctrl+A (xterm's modifyOtherKeys)", {}, "\x1b[27;5;97~", "CTRLA\r\n", 0},
      {"Ctrl+A (CSI u)", {}, "\x1b[97;5u", "CTRLA\r\n", 0},
      {"Alt+0", {}, "\x1b" "0", "ALT0\r\n", 0},
      {"PgDn", {}, "\x1b[6~", "PGDN\r\n", 0},
      {"Home (xterm)", {}, "\x1b[H", "HOME\r\n", 0},
      {"Ins", {}, "\x1b[2~", "INS\r\n", 0},
      {"Del", {}, "\x1b[3~", "DEL\r\n", 0},
      {"Ctrl+PgUp", {}, "\x1b[5;5~", "CTRLPGUP\r\n", 0},
      {"Ctrl+Left", {}, "\x1b[1;5D", "CTRLLFT\r\n", 0},
      {"F12, which no row names", {}, "\x1b[24~", "UNDEF\r\n", 0},
      {"e acute, 130 in code page 437", {}, "\xc3\xa9", "130\r\n", 0},
      {"/codes and F1", {"/codes"}, F1, "0 59\r\nF1\r\n", 0},
      {"/codes and A", {"/codes"}, "A", "65\r\nA\r\n", 0},
      {"/codes and Esc", {"/codes"}, Esc, "27\r\nESC\r\n", 5},
      {"/CODES in capitals and a character above 127", {"/CODES"}, "\xc3\xa9", "130\r\n130\r\n", 0},
  };
  for (const KeyCase& c : cases) {
    Prompted result = PressKey(c.args, c.sent);
    EXPECT_EQ(result.out, c.out) << c.key;
    EXPECT_EQ(result.status, c.status) << c.key;
  }
}

// A terminal of a UTF-8 locale shows a prompt as the DOS screen showed it:
// one typed in UTF-8 as typed, code page 437 bytes as their characters.
// The host's text ends the standard output's lines with LF, and the
// prompt's line on the terminal, where the prompt is.
TEST(PrymKeysTest, APromptShowsAsTypedAndUnixTextEndsTheLinesWithLf) {
  const struct {
    const char* name;
    std::vector<std::string> env;
    std::string prompt, screen, out;
  } cases[] = {
      {"UTF-8 prompt", {"LC_ALL=C.UTF-8"}, "Gr\xc3\xbc\xc3\x9f" "e? ", "Gr\xc3\xbc\xc3\x9f" "e? ", "\r\nY\r\n"},
      {"code page 437 prompt", {"LC_ALL=C.UTF-8"}, "Gr\x81\xe1" "e? ", "Gr\xc3\xbc\xc3\x9f" "e? ", "\r\nY\r\n"},
      {"bytes without a UTF-8 locale", {"LC_ALL=C"}, "Gr\x81\xe1" "e? ", "Gr\x81\xe1" "e? ", "\r\nY\r\n"},
      // The screen's CR LF, whose LF the terminal turns into CR LF.
      {"the host's text, the default", {"LC_ALL=C.UTF-8", "DOSBATCH_TEXT="}, "Gr\xc3\xbc\xc3\x9f" "e? ",
       "Gr\xc3\xbc\xc3\x9f" "e? \r\r\n", "Y\n"},
  };
  for (const auto& c : cases) {
    Prompted result = PressKeys({"/k:Y,N", c.prompt}, {"y"}, c.env);
    EXPECT_EQ(result.screen, c.screen) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
  Prompted codes = PressKeys({"/codes"}, {"\xc3\xa9"}, {"LC_ALL=C.UTF-8", "DOSBATCH_TEXT="});
  EXPECT_EQ(codes.out, "130\n130\n");
}

// Keys as tmux types them into a pane of its own, byte for byte: PRYM
// /codes names each, in the host's text of the pane's clean environment,
// and the shell's read after it finds nothing left over.
class PrymInTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp leaves out the test's body, but TearDown still runs.
    if (e2e::Run("/bin/sh", {"-c", "command -v tmux"}).status != 0) GTEST_SKIP() << "no tmux";
    char pattern[] = "/tmp/prym-tmux-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // After a skip there is no folder, and the commands below would work on paths without one.
    if (dir_.empty()) return;
    // The server ends before its socket and the files its pane writes are removed.
    Tmux("kill-server 2>/dev/null");
    fs::remove_all(dir_);
  }

  e2e::Result Tmux(const std::string& command) {
    return e2e::Run("/bin/sh", {"-c", e2e::TmuxCommand(dir_ + "/socket", dir_) + " " + command});
  }

  struct Seen {
    std::string out;   // what PRYM wrote, and its exit status
    std::string rest;  // what a read found after it, in hex
  };

  // Starts PRYM /codes in a new pane, sends the bytes (in hex) once PRYM
  // reads keys, and reads what was left after it.
  Seen Press(const std::string& hex) {
    Tmux("kill-server 2>/dev/null");
    for (const char* file : {"out", "rest", "done"}) fs::remove(dir_ + "/" + file);
    const std::string script = Prym + " /codes >out 2>&1; echo status $? >>out; "
                               "stty -icanon -echo min 0 time 3; dd bs=64 count=1 2>/dev/null | od -An -tx1 >rest; "
                               ": >done";
    e2e::Result started = Tmux("new-session -d -x 80 -y 25 -c '" + dir_ + "' \"" + script + "\"");
    EXPECT_EQ(started.status, 0) << started.err;
    std::string tty = Tmux("display -p '#{pane_tty}'").out;
    if (!tty.empty() && tty.back() == '\n') tty.pop_back();
    EXPECT_TRUE(e2e::WaitUntil([&tty] {
      return e2e::Run("/bin/sh", {"-c", "stty -F '" + tty + "' -a | grep -q -- -icanon"}).status == 0;
    })) << tty;
    EXPECT_EQ(Tmux("send-keys -H " + hex).status, 0);
    EXPECT_TRUE(e2e::WaitUntil([this] { return fs::exists(dir_ + "/done"); })) << "the pane's commands did not end";
    std::string rest = ReadFile(dir_ + "/rest");
    rest.erase(std::remove_if(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\n'; }), rest.end());
    return {ReadFile(dir_ + "/out"), rest};
  }

  std::string dir_;
};

TEST_F(PrymInTmuxTest, RxvtsAltSequencesAndXtermsExtendedKeysLeaveNothingBehind) {
  const struct {
    const char* key;
    const char* hex;
    std::string out;
  } cases[] = {
      {"Alt+F1 (rxvt)", "1b 1b 5b 31 31 7e", "0 104\nALTF1\n"},
      {"Alt+Up (rxvt), which no row names", "1b 1b 5b 41", "0 152\nUNDEF\n"},
      {"Ctrl+a (modifyOtherKeys)", "1b 5b 32 37 3b 35 3b 39 37 7e", "1\nCTRLA\n"},
      {"Ctrl+a (CSI u)", "1b 5b 39 37 3b 35 75", "1\nCTRLA\n"},
      {"Alt+a (CSI u)", "1b 5b 39 37 3b 33 75", "0 30\nALTA\n"},
      {"Shift+Tab (modifyOtherKeys)", "1b 5b 32 37 3b 32 3b 39 7e", "0 15\nSHFTTAB\n"},
  };
  for (const auto& c : cases) {
    Seen seen = Press(c.hex);
    EXPECT_EQ(seen.out, c.out + "status 0\n") << c.key;
    EXPECT_EQ(seen.rest, "") << c.key;
  }
  // What does follow the key stays for the read.
  Seen seen = Press("1b 1b 5b 31 31 7e 78");
  EXPECT_EQ(seen.out, "0 104\nALTF1\nstatus 0\n");
  EXPECT_EQ(seen.rest, "78");
}

// PRYM run by a real interactive shell in a tmux pane: the terminal's modes
// and cursor after stops and signals.
class PrymInAShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::ShellPane::Available()) GTEST_SKIP() << "no tmux or bash";
    ASSERT_TRUE(shell_.Start()) << shell_.Screen();
  }
  e2e::ShellPane shell_;
};

// In key mode Ctrl+Z is a key, as Ctrl+C is: the stop is the SIGTSTP that
// the key would have raised, as a shell or a user sends it.
TEST_F(PrymInAShellTest, AStopGivesTheTerminalBackAndFgTakesItAgain) {
  shell_.Type(Prym + " /t:T,60; echo \"rc=$?\"");
  ASSERT_TRUE(shell_.WaitFor([&] { return shell_.InKeyMode() && !shell_.CursorShown(); }));
  kill(shell_.ChildPid(), SIGTSTP);
  ASSERT_TRUE(shell_.Shows("Stopped"));
  EXPECT_TRUE(shell_.WaitFor([&] { return shell_.CursorShown(); }));
  EXPECT_EQ(shell_.Stty(), shell_.FoundModes());
  shell_.Type("fg");
  ASSERT_TRUE(shell_.WaitFor([&] { return shell_.InKeyMode() && !shell_.CursorShown(); })) << shell_.Screen();
  shell_.Keys("z");  // read at once, with no Enter after it
  EXPECT_TRUE(shell_.Shows("\nZ\nready$")) << shell_.Screen();
  EXPECT_TRUE(shell_.CursorShown());
  EXPECT_EQ(shell_.Stty(), shell_.FoundModes());
}

// The timeout still counts from the start: a stop that lasts past it makes
// the default the answer as soon as PRYM goes on, not a timeout later. PRYM
// took its start before it entered key mode, so its deadline, a whole
// second, lies at most 8.5 s after key mode was seen; the stop lasts to 9 s
// after it. T must show within 4 s of fg, half the timeout: far more than
// a loaded machine takes to resume PRYM and show its answer, and 4 s
// less than a PRYM that counted the timeout again from fg would take.
TEST_F(PrymInAShellTest, TheTimeoutCountsFromTheStartAcrossAStop) {
  shell_.Type(Prym + " /t:T,8 Key?; echo \"rc=$?\"");
  ASSERT_TRUE(shell_.WaitFor([&] { return shell_.InKeyMode(); }));
  const auto keyMode = Clock::now();
  kill(shell_.ChildPid(), SIGTSTP);
  ASSERT_TRUE(shell_.Shows("Stopped"));
  EXPECT_EQ(shell_.Stty(), shell_.FoundModes());
  std::this_thread::sleep_until(keyMode + std::chrono::seconds(9));
  const auto resumed = Clock::now();
  shell_.Type("fg");
  EXPECT_TRUE(shell_.Shows("\nT\nready$")) << shell_.Screen();
  EXPECT_LT(Clock::now() - resumed, std::chrono::seconds(4));
  EXPECT_EQ(shell_.Stty(), shell_.FoundModes());
}

TEST_F(PrymInAShellTest, EveryEndingSignalLeavesTheTerminalAndTheCursorAsFound) {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                              SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                              SIGVTALRM, SIGPROF, SIGSYS, SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMAX};
  for (int signal : signals) {
    SCOPED_TRACE(signal);
    shell_.Type("clear; " + Prym);
    ASSERT_TRUE(shell_.WaitFor([&] { return shell_.InKeyMode() && !shell_.CursorShown(); }));
    int pid = shell_.ChildPid();
    ASSERT_GT(pid, 0);
    kill(pid, signal);
    // Its status once it has ended (bash drops the rest of a line after an
    // end by SIGINT, as after its own).
    ASSERT_TRUE(shell_.WaitFor([&] { return shell_.ChildPid() == 0; }));
    shell_.Type("echo \"rc=$?\"");
    EXPECT_TRUE(shell_.Shows("rc=" + std::to_string(128 + signal))) << shell_.Screen();
    EXPECT_EQ(shell_.Stty(), shell_.FoundModes());
    EXPECT_TRUE(shell_.CursorShown());
  }
}

TEST(PrymKeysTest, TheTypicalRunAcceptsOnlyTheListedKeysAfterItsPrompt) {
  // PRYM /k:Y,N /t:N,10 "Continue? " from a batch file; x is not in the list.
  Prompted result = PressKey({"/k:Y,N", "/t:N,10", "Continue? "}, "xy");
  EXPECT_EQ(result.screen, "Continue? ");
  // The empty line ends the line of the prompt; the ignored x leaves no trace on the screen or in
  // the output.
  EXPECT_EQ(result.out, "\r\nY\r\n");
  EXPECT_EQ(result.status, 0);
}

// In the host's text $(...) takes exactly the key's name, or the default's
// after the timeout, and the prompt's line ends on the terminal.
TEST(PrymKeysTest, AShellsCommandSubstitutionGetsTheNameAlone) {
  const struct {
    const char* what;
    std::string key;  // none: the timeout
    std::string shown;
  } cases[] = {{"y", "xy", "[Y] 0"}, {"the timeout", "", "[N] 6"}};
  for (const auto& c : cases) {
    e2e::Terminal::Options options;
    options.unset = {"DOSBATCH_TEXT"};
    e2e::Terminal terminal(
        "/bin/sh", {"-c", "k=$(" + Prym + " /k:Y,N /t:N,1 \"Continue? \"); rc=$?; [ \"$k\" = Y ] && echo yes; "
                          "printf '[%s] %s\\n' \"$k\" $rc"},
        options);
    if (!c.key.empty()) {
      ASSERT_TRUE(terminal.WaitForKeyMode()) << c.what;
      terminal.Send(c.key);
    }
    EXPECT_EQ(terminal.Wait(), 0) << c.what;
    std::string screen = terminal.Screen();  // without the CRs, which the terminal adds to line feeds
    screen.erase(std::remove(screen.begin(), screen.end(), '\r'), screen.end());
    EXPECT_EQ(screen, "Continue? \n" + std::string(c.key.empty() ? "" : "yes\n") + c.shown + "\n") << c.what;
  }
}

TEST(PrymKeysTest, AListAcceptsItsKeysAndIgnoresTheRest) {
  // 26 letters, 10 digits, 10 function keys and 4 names make the 50 items that the list may hold.
  // The case presses Down first, which is not among them, and then the last item.
  std::string fifty = "/k:";
  for (char c = 'A'; c <= 'Z'; ++c) fifty += std::string(1, c) + ",";
  for (char c = '0'; c <= '9'; ++c) fifty += std::string(1, c) + ",";
  for (int f = 1; f <= 10; ++f) fifty += "F" + std::to_string(f) + ",";
  fifty += "ESC,TAB,CR,UP";  // the fiftieth
  // Keys in one string are sent in one go; a lone Esc followed by another key needs strings of its
  // own. An unquoted list is taken in capitals, and a quoted one keeps its case only with /s, so
  // there the A of "Aa" is ignored. A key is reported by the name that the list uses for it, but a
  // direct name such as CTRLM wins over an alias such as ENTER, even when the alias stands first.
  const struct {
    const char* list;
    std::vector<std::string> args;
    std::vector<std::string> keys;
    std::string out;
    int status;
  } cases[] = {
      {"an ignored Esc does not leave its exit code", {"/codes", "/k:A,B"}, {"c", Esc, "a"},
       "99\r\n27\r\n97\r\nA\r\n", 0},
      {"Esc in the list", {"/k:a,esc"}, {"x" + Esc}, "ESC\r\n", 5},
      {"a quoted list with /s", {"/s", "/k:\"a,b,c\""}, {"Aa"}, "a\r\n", 0},
      {"a quoted list without /s, Shift+A", {"/k:\"a,b,c\""}, {"A"}, "A\r\n", 0},
      {"a quoted list without /s, a", {"/k:\"a,b,c\""}, {"a"}, "A\r\n", 0},
      {"an empty item", {"/k:A,,B"}, {"xb"}, "B\r\n", 0},
      {"blanks around items", {"/k:\" a , F1 \""}, {"b" + F1}, "F1\r\n", 0},
      {"digits and extended keys", {"/k:1,F1,ALTX"}, {"\x1b[6~" "2" "\x1bx"}, "ALTX\r\n", 0},
      {"fifty items", {fifty}, {"\x1b[B" "\x1b[A"}, "UP\r\n", 0},
      {"ENTER stands for the Enter key", {"/k:ENTER,ESC"}, {"x\r"}, "ENTER\r\n", 0},
      {"CR", {"/k:CR"}, {"\r"}, "CR\r\n", 0},
      {"LF is Ctrl+Enter", {"/k:LF"}, {"\r\n"}, "LF\r\n", 0},
      {"TAB", {"/k:TAB"}, {"\t"}, "TAB\r\n", 0},
      {"BKS", {"/k:BKS"}, {Backspace}, "BKS\r\n", 0},
      {"NUL is Ctrl+Space", {"/k:NUL"}, {"a"s + '\0'}, "NUL\r\n", 0},
      {"CTRLINS is the Ins key", {"/k:CTRLINS"}, {"\x1b[3~\x1b[2~"}, "CTRLINS\r\n", 0},
      {"a direct name before an alias", {"/k:ENTER,CTRLM"}, {"\r"}, "CTRLM\r\n", 0},
      {"INS before CTRLINS", {"/k:CTRLINS,INS"}, {"\x1b[2~"}, "INS\r\n", 0},
      {"an alias is no other key's name", {"/k:ENTER"}, {"\n\x1b[2~\r"}, "ENTER\r\n", 0},
  };
  for (const auto& c : cases) {
    Prompted result = PressKeys(c.args, c.keys);
    EXPECT_EQ(result.out, c.out) << c.list;
    EXPECT_EQ(result.status, c.status) << c.list;
  }
}

// Nothing of a key's sequence is left over either.
TEST(PrymKeysTest, KeysTypedAfterTheAnswerStayForTheNextProgram) {
  const struct {
    std::string answer, name;
  } cases[] = {{"a", "A"}, {"\x1b\x1b[11~", "ALTF1"}, {"\x1b[97;5u", "CTRLA"}};
  for (const auto& c : cases) {
    // The shell runs a second key reader in the same terminal once PRYM has ended; exec makes the
    // exit status that program's own.
    e2e::Terminal terminal("/bin/sh", {"-c", Prym + "; exec " + KeyPairs});
    ASSERT_TRUE(terminal.WaitForKeyMode());
    // Sent together, so F1 is already waiting while PRYM takes its answer. PRYM may read no byte
    // beyond the answer, or the second program would not report 0 59.
    terminal.Send(c.answer + F1);
    ASSERT_EQ(terminal.Wait(), 0) << terminal.Screen();
    std::string screen;  // without the CRs, which the terminal adds to line feeds
    for (char ch : terminal.Screen()) {
      if (ch != '\r') screen += ch;
    }
    // PRYM's output is not redirected here, so the name it reports appears on the screen between
    // its cursor sequences and the second program's text.
    EXPECT_EQ(screen, HideCursor + ShowCursor + c.name + "\nREADY\n0 59\n") << c.name;
  }
}

TEST(PrymTimeoutTest, ReportsTheDefaultWithExitCodeSixAfterTheSeconds) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string ignoredKey;
    std::string out;
  } cases[] = {
      {"a default", {"/t:no,1"}, "", "NO\r\n"},
      {"the empty default", {"/t:,1"}, "", "\r\n"},
      {"a quoted default is upper-cased", {"/t:\"No,1\""}, "", "NO\r\n"},
      {"a quoted default with /s keeps its case", {"/s", "/t:\"No,1\""}, "", "No\r\n"},
      {"a default outside the list, after a prompt", {"/k:Y,N", "/t:X,1", "Go"}, "q", "\r\nX\r\n"},
  };
  // All at once, so that the file's run takes one timeout, not five; each
  // timed from its own start to its own end.
  std::vector<std::unique_ptr<e2e::Terminal>> terminals;
  std::vector<Clock::time_point> starts;
  for (const auto& c : cases) {
    starts.push_back(Clock::now());
    terminals.push_back(StartPrym(c.args));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!cases[i].ignoredKey.empty()) {
      ASSERT_TRUE(terminals[i]->WaitForKeyMode());
      terminals[i]->Send(cases[i].ignoredKey);
    }
  }
  std::vector<double> seconds(std::size(cases), -1);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    bool allEnded = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
      if (seconds[i] >= 0) continue;
      if (terminals[i]->Wait(0) >= 0) {
        seconds[i] = std::chrono::duration<double>(Clock::now() - starts[i]).count();
      } else {
        allEnded = false;
      }
    }
    return allEnded;
  }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    Prompted result = Finish(*terminals[i]);
    EXPECT_EQ(result.out, cases[i].out) << cases[i].what;
    EXPECT_EQ(result.status, 6) << cases[i].what;
    // The deadline is a whole second: one second, give or take half of one,
    // and up to two seconds more for starting the program on a loaded machine.
    EXPECT_GT(seconds[i], 0.4) << cases[i].what;
    EXPECT_LT(seconds[i], 3.5) << cases[i].what;
  }
}

// The message stands without its line end and without the hint, which the tests add as they expect
// them.
struct OptionErrorCase {
  std::vector<std::string> args;
  std::string message;
};

// Waiting for a key, on a terminal or on an input that stays open and
// empty, PRYM sleeps: two seconds of waiting take a small part of one of
// the processor's (less than a quarter of the wait, its start included:
// waiting busily would take nearly all of it).
TEST(PrymTimeoutTest, WaitingUsesNoProcessorTime) {
  auto childSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  double before = childSeconds();
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/t:X,2"});
  EXPECT_EQ(Finish(*terminal).status, 6);
  EXPECT_LT(childSeconds() - before, 0.5) << "on a terminal";

  before = childSeconds();
  e2e::RunOptions options;
  options.holdInputOpen = true;
  EXPECT_EQ(e2e::Run(Prym, {"/t:X,2"}, options).status, 6);
  EXPECT_LT(childSeconds() - before, 0.5) << "on an open pipe";
}

TEST(PrymOptionErrorTest, WritesTheMessageAndTheHintAndExitsWithOne) {
  std::string fiftyOne = "/k:";
  for (char c = 'A'; c <= 'Z'; ++c) fiftyOne += std::string(1, c) + ",";
  for (char c = '0'; c <= '9'; ++c) fiftyOne += std::string(1, c) + ",";
  for (int f = 1; f <= 10; ++f) fiftyOne += "F" + std::to_string(f) + ",";
  fiftyOne += "ESC,TAB,CR,UP,DN";
  const std::string range = "/T:d,n: Timeout seconds n must be from 1 to 117951676";
  const std::string row = "@row,col: Error in row or row > crtheight";
  const std::string column = "@row,col: Error in col or col > crtwidth";
  const OptionErrorCase cases[] = {
      {{"/k:%"}, "/K: Single keys other than alphabetic and numeric must be named"},
      {{"/k:A,%,B"}, "/K: Single keys other than alphabetic and numeric must be named"},
      {{"/k:FOO"}, "/K: Undefined key name specified: FOO"},
      {{"/k:a,undef"}, "/K: Undefined key name specified: UNDEF"},
      {{"/k:128"}, "/K: Undefined key name specified: 128"},
      {{fiftyOne}, "/K: More than 50 key names specified"},
      {{"/t:NO"}, "/T:d,n: Either the timeout string or the timeout seconds is missing."},
      {{"/t:NO,"}, "/T:d,n: Missing timeout seconds n"},
      {{"/t:NO,0"}, range},
      {{"/t:NO,x"}, range},
      {{"/t:NO,-5"}, range},
      {{"/t:NO,117951677"}, range},
      {{"/@5"}, "/@row,col: missing one or more parameters"},
      {{"/@0,10"}, row},
      {{"/@26,10"}, row},
      {{"/@99,10"}, row},
      {{"/@x,10"}, row},
      {{"/@5,0"}, column},
      {{"/@5,"}, column},
      {{"/@5,81"}, column},
      {{"/@5,256"}, column},
      // The first fault ends the run: the list, then the timeout, then the position.
      {{"/@0,0", "/t:NO", "/k:%"}, "/K: Single keys other than alphabetic and numeric must be named"},
      {{"/@0,0", "/t:NO"}, "/T:d,n: Either the timeout string or the timeout seconds is missing."},
  };
  for (const OptionErrorCase& c : cases) {
    std::unique_ptr<e2e::Terminal> terminal = StartPrym(c.args);
    Prompted result = Finish(*terminal);
    EXPECT_EQ(result.out, c.message + "\r\n" + PrymHint) << c.args[0];
    EXPECT_EQ(result.status, 1) << c.args[0];
    EXPECT_EQ(result.screen, "") << c.args[0];  // no prompt, no cursor change
  }
}

TEST(PrymOptionErrorTest, UnixTextEndsTheMessagesLinesWithLf) {
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/@0,10"}, {"DOSBATCH_TEXT=unix"});
  Prompted result = Finish(*terminal);
  EXPECT_EQ(result.out, fixtures::UnixText("@row,col: Error in row or row > crtheight\r\n" + PrymHint));
  EXPECT_EQ(result.status, 1);
}

TEST(PrymOptionErrorTest, TheSwitchReadersOwnErrorsHaveNoHint) {
  const OptionErrorCase cases[] = {
      {{"/k:\"a,b"}, "Missing closing quote in option"},
      {{std::string(130, 'x')}, "Command line too long"},
  };
  for (const OptionErrorCase& c : cases) {
    std::unique_ptr<e2e::Terminal> terminal = StartPrym(c.args);
    Prompted result = Finish(*terminal);
    EXPECT_EQ(result.out, c.message + "\r\n") << c.args[0];
    EXPECT_EQ(result.status, 1) << c.args[0];
  }
}

TEST(PrymOptionErrorTest, TheLimitsOfTheSwitchesAreAccepted) {
  // The nearest accepted neighbours of values refused above, such as 117951676 seconds and row 25,
  // column 80. Enter ends every case, so a key list here has to contain it.
  const std::vector<std::string> cases[] = {
      {"/t:NO,117951676"}, {"/@25,80"}, {"/@1,1"}, {"/k:ENTER,DEL,NUL,CTRLINS,a,Z,0"},
  };
  for (const std::vector<std::string>& args : cases) {
    Prompted result = PressKey(args, "\r");
    EXPECT_EQ(result.status, 0) << args[0] << result.out;
  }
  // A larger terminal has a larger screen.
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/@50,132", "Here"}, {}, 50, 132);
  // This position would be refused on the usual 25 by 80 terminal, so the limits come from the
  // terminal's real size.
  ASSERT_TRUE(terminal->WaitForKeyMode());
  terminal->Send("a");
  Prompted result = Finish(*terminal);
  EXPECT_EQ(result.screen, "\x1b[50;132HHere");
  EXPECT_EQ(result.status, 0);
}

TEST(PrymPromptTest, ShowsThePromptOnTheScreenAndAnEmptyLineBeforeTheName) {
  // The position may stand before or after the text and is applied first either way. Quotes around
  // the text are removed and keep its blanks, and a doubled quote inside them stands for one. A
  // slash that starts no known switch stays text. In "Press Y/S" the switch is cut out together
  // with what follows it, and the key is then reported in lower case.
  const struct {
    std::vector<std::string> args;
    std::string screen;
    std::string out;
  } cases[] = {
      {{"/@5,10", "Name?"}, "\x1b[5;10HName?", "\r\nA\r\n"},
      {{"Name?", "/@5,10"}, "\x1b[5;10HName?", "\r\nA\r\n"},
      {{"Press", "any", "key"}, "Press any key", "\r\nA\r\n"},
      {{"\"  Name?  \""}, "  Name?  ", "\r\nA\r\n"},
      {{"  Name?  "}, "  Name?  ", "\r\nA\r\n"},  // the shell took the user's quotes
      {{"\"Say \"\"hi\"\"\"\"\""}, "Say \"hi\"", "\r\nA\r\n"},
      {{"\""}, "\"", "\r\nA\r\n"},
      {{"Go", "/x"}, "Go /x", "\r\nA\r\n"},
      {{"Hello", "/VERSION"}, "Hello /VERSION", "\r\nA\r\n"},
      {{"\"Press Y/S\""}, "Press Y", "\r\na\r\n"},  // /S is taken as a switch
      {{"\"\""}, HideCursor + ShowCursor, "A\r\n"},  // an empty prompt is none
  };
  for (const auto& c : cases) {
    Prompted result = PressKey(c.args, "a");
    EXPECT_EQ(result.screen, c.screen) << c.args[0];
    EXPECT_EQ(result.out, c.out) << c.args[0];
    EXPECT_EQ(result.status, 0) << c.args[0];
  }
}

TEST(PrymPromptTest, WithoutAPromptHidesTheCursorOnlyWhileItWaits) {
  // The list keeps PRYM waiting after b, so that a dropped key can be told from an accepted one.
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/k:A"});
  ASSERT_TRUE(terminal->WaitForKeyMode());
  ASSERT_TRUE(terminal->WaitFor(HideCursor));
  terminal->Send("b");
  ASSERT_TRUE(terminal->WaitFor(HideCursor + ShowCursor + HideCursor));  // b was read and dropped
  // -1 after 300 ms means that the program is still running.
  EXPECT_EQ(terminal->Wait(300), -1);
  terminal->Send("a");
  Prompted result = Finish(*terminal);
  // The cursor comes back after each key that is read, the dropped one too, and is hidden again
  // for the next wait.
  EXPECT_EQ(result.screen, HideCursor + ShowCursor + HideCursor + ShowCursor);
  EXPECT_EQ(result.out, "A\r\n");
}

// A terminal that TERM calls dumb, or does not name, gets no escape
// sequence: the prompt goes where the cursor is, the cursor stays as it is,
// the help and the key list clear nothing; the rest is as on any terminal.
TEST(PrymPromptTest, ADumbOrUnnamedTerminalGetsNoEscapeSequences) {
  const struct {
    const char* name;
    std::vector<std::string> env, unset;
  } terminals[] = {{"TERM=dumb", {"TERM=dumb"}, {}}, {"TERM=", {"TERM="}, {}}, {"no TERM", {}, {"TERM"}}};
  for (const auto& t : terminals) {
    SCOPED_TRACE(t.name);
    e2e::Terminal::Options options;
    options.outputToPipe = true;
    options.env = t.env;
    options.unset = t.unset;
    // Each key once the output shows the text before it.
    auto run = [&options](const std::vector<std::string>& args, std::vector<std::pair<std::string, std::string>> keys) {
      e2e::Terminal terminal(Prym, args, options);
      for (const auto& [after, key] : keys) {
        EXPECT_TRUE(terminal.WaitForKeyMode());
        EXPECT_TRUE(terminal.WaitForOutput(after));
        terminal.Send(key);
      }
      return Finish(terminal);
    };
    Prompted prompted = run({"/@5,10", "/k:A", "Name?"}, {{"", "ba"}});  // b is dropped
    EXPECT_EQ(prompted.screen, "Name?");
    EXPECT_EQ(prompted.out, "\r\nA\r\n");
    EXPECT_EQ(prompted.status, 0);
    EXPECT_EQ(prompted.settingsAfter, prompted.settingsBefore);

    Prompted help = run({"/?"}, {});
    EXPECT_EQ(help.screen, "");
    EXPECT_EQ(help.out, helptexts::Prym);

    Prompted list = run({"/keys"}, {{"-More-", "a"}, {"ALTF3 106\r\n-More-", "a"}});
    EXPECT_EQ(list.screen, "\r\r");  // back to the start of each marker's line
    EXPECT_EQ(Lines(list.out).size(), 63u);
    EXPECT_EQ(list.status, 0);
  }
}

TEST(PrymReportsTest, HelpAndVersion) {
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/t:NO", "/?"});  // /? before any other switch
  Prompted help = Finish(*terminal);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, helptexts::Prym);
  EXPECT_EQ(help.screen, "\x1b[H\x1b[2J");

  const std::vector<std::string> versions[] = {{"/VERSION"}, {"/version"}, {"/Version", "/?"}, {"/VERSION", "/t:NO"}};
  for (const std::vector<std::string>& args : versions) {
    terminal = StartPrym(args);
    Prompted version = Finish(*terminal);
    EXPECT_EQ(version.out, "PRYM003\r\n") << args[0];
    EXPECT_EQ(version.status, 0) << args[0];
  }
}

TEST(PrymReportsTest, KeyListPausesAfterEachPageForOneBurstOfKeys) {
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/keys"});
  const std::string heading = "     Name Code     Name Code     Name Code     Name Code\r\n";
  ASSERT_TRUE(terminal->WaitForOutput("-More-"));
  EXPECT_EQ(terminal->Wait(300), -1);  // waits for a key
  std::vector<std::string> firstPage = Lines(terminal->Output());
  // The marker has no line end of its own, so it counts as the last line here and later shares its
  // line with the next heading.
  ASSERT_EQ(firstPage.size(), 24u);  // banner, heading, 21 entry lines, the marker
  EXPECT_EQ(firstPage[2], "       NUL   0     CTRLA  30     CTRLB  48     CTRLC  46");
  EXPECT_EQ(firstPage[23], "-More-");
  ASSERT_TRUE(terminal->WaitForKeyMode());
  terminal->Send("abc" + F1);  // one burst turns one page
  // The marker followed directly by the heading occurs only when a page has been turned. The wait
  // for the second marker then shows that the four keys of the burst did not turn another page.
  ASSERT_TRUE(terminal->WaitForOutput("-More-" + heading));
  ASSERT_TRUE(terminal->WaitForOutput("ALTF3 106\r\n-More-"));
  EXPECT_EQ(terminal->Wait(300), -1);
  terminal->Send("x");
  Prompted result = Finish(*terminal);
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> lines = Lines(result.out);
  // One banner, three headings, the entry rows and the empty text after the last line end. The
  // rows fall into pages of 21, 21 and 16, which puts the later headings at 23 and 45 and the last
  // row at 61.
  ASSERT_EQ(lines.size(), 1u + 3u + 58u + 1u) << result.out;  // the last line ends the output
  const std::string markedHeading = "-More-" + heading.substr(0, heading.size() - 2);
  EXPECT_EQ(lines[23], markedHeading);
  EXPECT_EQ(lines[45], markedHeading);
  EXPECT_EQ(lines[61], "  CTRLPGUP 132   CTRLINS  82");
  EXPECT_EQ(lines[62], "");
  EXPECT_EQ(result.screen.substr(0, 7), "\x1b[H\x1b[2J");
  EXPECT_EQ(result.screen.substr(7), "\r\x1b[K\r\x1b[K");  // each marker's row cleared after its key
  EXPECT_EQ(result.settingsAfter, result.settingsBefore);
}

class PrymSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prym-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/master.env";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Points PRYM at the test's own file, so that the user's environment is not changed.
  std::vector<std::string> Env() const { return {"MASTERENV=" + file_}; }

  std::string dir_;
  std::string file_;
};

// Takes 35 bytes with the zero that ends the block, so a block of 64 has room for the new entries
// below.
const std::string Strings = "COMSPEC=/bin/sh\0KEY=OLD\0PATH=/bin\0\0"s;

TEST_F(PrymSetTest, StoresTheKeyNameInTheMasterEnvironment) {
  // A changed variable moves to the end of the strings, and a new name is stored in capitals.
  // Cutting the last character off Strings removes the zero that ends the block, so that another
  // string can follow. Esc is stored like any key and still gives exit status 5. An empty name
  // stores nothing and sends the key to the output as usual.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string key;
    std::string out;
    int status;
    std::string strings;  // the block's strings afterwards
  } cases[] = {
      {"a key", {"/set:KEY"}, "x", "", 0, "COMSPEC=/bin/sh\0PATH=/bin\0KEY=X\0\0"s},
      {"a new variable", {"/set:answer"}, F1, "", 0, Strings.substr(0, Strings.size() - 1) + "ANSWER=F1\0\0"s},
      {"with a prompt only the empty line", {"/set:KEY", "Go"}, "a", "\r\n", 0,
       "COMSPEC=/bin/sh\0PATH=/bin\0KEY=A\0\0"s},
      {"Esc", {"/set:KEY"}, Esc, "", 5, "COMSPEC=/bin/sh\0PATH=/bin\0KEY=ESC\0\0"s},
      {"an empty name writes the key", {"/set:\"\""}, "a", "A\r\n", 0, Strings},
  };
  for (const auto& c : cases) {
    // Written anew for each case, as the runs change it.
    WriteFile(file_, Block(64, Strings));
    Prompted result = PressKeys(c.args, {c.key}, Env());
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(ReadFile(file_), Block(64, c.strings)) << c.what;
  }
}

TEST_F(PrymSetTest, TheEmptyDefaultOfATimeoutDeletesTheVariable) {
  WriteFile(file_, Block(64, Strings));
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/set:KEY", "/t:,1"}, Env());
  Prompted result = Finish(*terminal);
  EXPECT_EQ(result.status, 6);
  EXPECT_EQ(result.out, "");
  // An empty value removes the variable instead of storing KEY= without a text.
  EXPECT_EQ(ReadFile(file_), Block(64, "COMSPEC=/bin/sh\0PATH=/bin\0\0"s));
}

TEST_F(PrymSetTest, AFullEnvironmentIsAnErrorAndTheOldDefinitionIsGone) {
  // Without KEY=OLD, 11 bytes are free: KEY=CTRLPGUP and its zero take 13.
  WriteFile(file_, Block(32, "PATH=/usr/bin:/bin\0KEY=OLD\0\0"s));
  Prompted result = PressKeys({"/set:KEY"}, {"\x1b[5;5~"}, Env());
  EXPECT_EQ(result.out, "PRYM: Environment full\r\n" + PrymHint);
  EXPECT_EQ(result.status, 1);
  std::string block = ReadFile(file_);
  EXPECT_EQ(block.size(), 32u);
  EXPECT_EQ(block.substr(0, 20), "PATH=/usr/bin:/bin\0\0"s);
}

TEST_F(PrymSetTest, AnUnusableFileIsAnEnvironmentError) {
  fs::create_directory(dir_ + "/folder");
  WriteFile(dir_ + "/odd", std::string(20, '\0'));
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {dir_ + "/folder", "PRYM: Not a regular file: " + dir_ + "/folder"},
      {"/dev/null", "PRYM: Not a regular file: /dev/null"},
      {dir_ + "/odd", "PRYM: Size is not a multiple of 16 from 16 to 32768 bytes: " + dir_ + "/odd"},
      {dir_ + "/missing/master.env", "PRYM: " + dir_ + "/missing/master.env: No such file or directory"},
      // Whole, however long the path.
      {dir_ + "/missing/" + std::string(300, 'p') + "/env",
       "PRYM: " + dir_ + "/missing/" + std::string(300, 'p') + "/env: No such file or directory"},
  };
  const bool devNullLockThere = fs::exists("/dev/null.lock");
  for (const auto& c : cases) {
    Prompted result = PressKeys({"/set:KEY"}, {"a"}, {"MASTERENV=" + c.file});
    EXPECT_EQ(result.out, c.message + "\r\n" + PrymHint) << c.file;
    EXPECT_EQ(result.status, 1) << c.file;
  }
  EXPECT_EQ(ReadFile(dir_ + "/odd"), std::string(20, '\0'));
  // Nothing is made beside what is no block.
  EXPECT_FALSE(fs::exists(dir_ + "/folder.lock"));
  EXPECT_EQ(fs::exists("/dev/null.lock"), devNullLockThere);
}

TEST_F(PrymSetTest, AnOptionErrorLeavesTheEnvironmentAlone) {
  WriteFile(file_, Block(64, Strings));
  std::unique_ptr<e2e::Terminal> terminal = StartPrym({"/set:KEY", "/t:NO"}, Env());
  Prompted result = Finish(*terminal);
  EXPECT_EQ(result.status, 1);
  // The faulty timeout ends the run before a key is asked for, so KEY=OLD has to be there still.
  EXPECT_EQ(ReadFile(file_), Block(64, Strings));
}

TEST(PrymTerminalTest, LeavesTheTerminalAndTheCursorAsFound) {
  // How a case brings the run to its end: by a key, by itself after the timeout or an error, or by
  // a signal.
  enum class End { Key, Timeout, OptionError, Terminated };
  const struct {
    const char* what;
    std::vector<std::string> args;
    End end;
    int status;
  } cases[] = {
      {"a key", {}, End::Key, 0},
      {"a key after a prompt", {"Go"}, End::Key, 0},
      {"a timeout", {"/t:,1"}, End::Timeout, 6},
      {"an option error", {"/t:,0"}, End::OptionError, 1},
      {"SIGTERM while waiting", {}, End::Terminated, 128 + SIGTERM},
      {"SIGTERM while waiting after a prompt", {"Go"}, End::Terminated, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    std::unique_ptr<e2e::Terminal> terminal = StartPrym(c.args);
    // The other two endings need nothing from the test, and an option error ends the program
    // without reading keys.
    if (c.end == End::Key || c.end == End::Terminated) {
      ASSERT_TRUE(terminal->WaitForKeyMode()) << c.what;
      // Shows that PRYM did change the settings, so that finding them equal afterwards means they
      // were put back.
      EXPECT_NE(terminal->Settings(), terminal->InitialSettings()) << c.what;
      // Without a prompt the cursor is hidden. Waiting for that makes sure that the key or the
      // signal comes afterwards, when there is something to undo.
      if (c.args.empty()) {
        ASSERT_TRUE(terminal->WaitFor(HideCursor)) << c.what;
      }
    }
    if (c.end == End::Key) terminal->Send("a");
    if (c.end == End::Terminated) terminal->Signal(SIGTERM);
    Prompted result = Finish(*terminal);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.settingsAfter, result.settingsBefore) << c.what;
    EXPECT_TRUE(CursorLeftVisible(result.screen)) << c.what;
  }
}

// The terminal never takes the number of a closed standard handle: the
// key's name is a failed write, as for the filters.
TEST(PrymTerminalTest, AClosedStandardOutputIsAWriteError) {
  e2e::Terminal terminal("/bin/sh", {"-c", Prym + " >&-; echo \"rc=$?\""});
  ASSERT_TRUE(terminal.WaitForKeyMode());
  terminal.Send("a");
  EXPECT_EQ(terminal.Wait(), 0);
  EXPECT_TRUE(terminal.WaitFor("Runtime error 101: cannot write the standard output: Bad file descriptor"))
      << terminal.Screen();
  EXPECT_TRUE(terminal.WaitFor("rc=101")) << terminal.Screen();
  EXPECT_EQ(terminal.Screen().find("\nA\r"), std::string::npos) << terminal.Screen();
}

TEST(PrymWithoutTerminalTest, TheStandardInputStandsInForTheKeyboard) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
    bool hostText = false;  // else DOS text
  } cases[] = {
      {"a key", {}, "y", "Y\r\n", "", 0},
      {"F1", {}, F1 + "abc", "F1\r\n", "", 0},
      {"the prompt goes to the standard error", {"Go"}, "a", "\r\nA\r\n", "Go", 0},
      {"the host's text ends the prompt's line there", {"Go"}, "a", "A\n", "Go\n", 0, true},
      // A read that failed: nothing on the standard output, which $(...)
      // would take for a key's name.
      {"an ended input", {}, "", "", "PRYM: No key can be read: the keyboard input has ended.\r\n", 100},
      {"an input that ends before a listed key", {"/k:A"}, "bc", "",
       "PRYM: No key can be read: the keyboard input has ended.\r\n", 100},
      {"an ended input after a prompt", {"Go"}, "", "", "Go\r\nPRYM: No key can be read: the keyboard input has ended.\r\n",
       100},
      {"an ended input after a prompt, in the host's text", {"Go"}, "", "",
       "Go\nPRYM: No key can be read: the keyboard input has ended.\n", 100, true},
      {"an ended input with a timeout waits for it", {"/t:T,1"}, "", "T\r\n", "", 6},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    if (c.hostText) options.unset = {"DOSBATCH_TEXT"};
    e2e::Result result = e2e::Run(Prym, c.args, options);
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    // A second's timeout, half a second either way.
    if (c.status == 6) {
      EXPECT_GT(result.seconds, 0.4) << c.what;
    }
  }
}

// An input that cannot be read is no end of the keys: the run-time's read
// error, at once, whatever PRYM waits for (a timeout of an hour, which the
// tests would not wait for).
TEST(PrymWithoutTerminalTest, AnInputThatCannotBeReadIsAReadError) {
  fixtures::TempFolder folder("prym-e2e");
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool closed;
    std::string reason;
  } cases[] = {
      {"a folder", {}, false, "Is a directory"},
      {"a folder, with a timeout", {"/t:X,3600"}, false, "Is a directory"},
      {"a closed input", {}, true, "Bad file descriptor"},
      {"a closed input at the key list's pause", {"/keys"}, true, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.inputPath = c.closed ? "" : folder.Path();
    options.closeInput = c.closed;
    e2e::Result result = e2e::Run(Prym, c.args, options);
    EXPECT_EQ(result.status, 100) << c.what;
    EXPECT_EQ(result.err, "Runtime error 100: cannot read the keyboard: " + c.reason + "\r\n") << c.what;
    if (c.args.empty()) {
      EXPECT_EQ(result.out, "") << c.what;
    }
  }
}

// Keys that come without end turn the key list's pages: each pause takes
// what was waiting, and the list ends. The pipe is full before it starts.
TEST(PrymWithoutTerminalTest, EndlessInputEndsTheKeyList) {
  fixtures::TempFolder folder("prym-e2e");
  const std::string full = folder.Path() + "/full";
  e2e::Result result = e2e::Run(
      "/bin/sh", {"-c", e2e::EndlessKeys(full) + " | { " + e2e::UntilThere(full) + "; " + e2e::ShellCommand(Prym) +
                            " /keys | tail -c 30; }"});
  EXPECT_EQ(result.out, "  CTRLPGUP 132   CTRLINS  82\r\n");
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
