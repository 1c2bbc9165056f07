#pragma once
// A real interactive shell (bash, without line editing, so that the
// terminal rests in its line mode between commands) in a tmux pane of its
// own, on its own tmux socket: commands typed into it, keys sent, and what
// the terminal then is, as `stty -g` tells its modes and tmux the cursor.
#include <cstdlib>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/fixtures.h"

namespace e2e {

// The command that runs tmux on a socket of its own alike whoever runs the
// tests: no configuration file, and a stated environment, which the server
// and its panes inherit: the tests' PATH, which found tmux and bash; HOME
// the given folder, so that no history or file of the user's is touched;
// SHELL=/bin/sh, the shell tmux starts each pane's command with, which a
// user's csh, fish or /bin/false would be otherwise. Nothing else of the
// tests' environment reaches the panes, DOSBATCH_TEXT among it.
inline std::string TmuxCommand(const std::string& socket, const std::string& home) {
  const char* path = std::getenv("PATH");
  return "env -i PATH='" + std::string(path != nullptr ? path : "/usr/bin:/bin") + "' HOME='" + home +
         "' TERM=xterm SHELL=/bin/sh tmux -f /dev/null -S '" + socket + "'";
}

class ShellPane {
 public:
  static bool Available() { return Run("/bin/sh", {"-c", "command -v tmux && command -v bash"}).status == 0; }

  // Starts the shell in a folder of its own and keeps the modes the
  // terminal has at its prompt; false when it did not come up.
  bool Start() {
    if (folder_.Path().empty()) return false;
    // A sanitizer's run-time leaves SIGSEGV, SIGBUS and SIGFPE to the
    // program, as they are without one; the core limit of Run's children,
    // which tmux and its panes inherit, leaves no core files. The /bin/sh
    // that tmux starts the pane's command with gives way to bash by exec,
    // so that the pane's process is the shell whose child is the program.
    Result started = Tmux("new-session -d -x 80 -y 25 -c '" + folder_.Path() +
                          "' 'exec env PS1=\"ready$ \" ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0 "
                          "bash --norc --noprofile --noediting -i'");
    if (started.status != 0) return false;
    tty_ = Pane("pane_tty");
    if (!Shows("ready$")) return false;  // the pane's lines without their trailing blanks
    Type("stty -g >found");
    if (!WaitFor([&] { return !fixtures::ReadFile(folder_.Path() + "/found").empty(); })) return false;
    found_ = Stty();
    return true;
  }
  ~ShellPane() {
    if (!tty_.empty()) Tmux("kill-server 2>/dev/null");
  }

  const std::string& Folder() const { return folder_.Path(); }
  // The terminal's modes as the shell keeps them at its prompt.
  const std::string& FoundModes() const { return found_; }

  void Type(const std::string& line) {
    Tmux("send-keys -l '" + line + "'");
    Tmux("send-keys Enter");
  }
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }
  std::string Screen() { return Tmux("capture-pane -p").out; }
  bool CursorShown() { return Pane("cursor_flag") == "1"; }
  std::string Stty() { return Run("/bin/sh", {"-c", "stty -g <'" + tty_ + "'"}).out; }
  bool InKeyMode() { return Run("/bin/sh", {"-c", "stty -a <'" + tty_ + "' | grep -q -- -icanon"}).status == 0; }
  // The program the shell runs in the foreground, its child; 0 for none.
  int ChildPid() {
    std::string pid = Pane("pane_pid");
    return std::atoi(fixtures::ReadFile("/proc/" + pid + "/task/" + pid + "/children").c_str());
  }
  // The shell's own process, the parent of each program of a pipeline.
  int ShellPid() { return std::atoi(Pane("pane_pid").c_str()); }

  // Waits, far longer than it takes, for what the shell or the program shows.
  template <typename Condition>
  static bool WaitFor(Condition condition) {
    return WaitUntil(condition);
  }
  bool Shows(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }

 private:
  Result Tmux(const std::string& command) {
    return Run("/bin/sh", {"-c", TmuxCommand(folder_.Path() + "/socket", folder_.Path()) + " " + command});
  }
  std::string Pane(const std::string& format) {
    std::string value = Tmux("display -p '#{" + format + "}'").out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  fixtures::TempFolder folder_{"shell-pane"};
  std::string tty_;
  std::string found_;
};

}  // namespace e2e
