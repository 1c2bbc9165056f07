#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/hosted/childstart.h"
#include "platform/hosted/doserrors.h"
#include "platform/posix/terminal.h"

extern char** environ;

namespace process {
namespace {

// The child runs in a process group of its own, so that a signal passed on
// reaches every process of the command, however many the shell started.
pid_t childGroup = 0;

void PassOn(int signal) {
  if (childGroup > 0) ::kill(-childGroup, signal);
}

// While the child runs: SIGINT ignored, as system() does, so that Ctrl+C
// ends the child and not the program waiting for it; SIGTERM, SIGHUP and
// SIGQUIT passed on to the child, so that the program still reports and
// nothing it started is left running. Each as found afterwards; one the
// program found ignored stays so, and the child gets it ignored too.
class ChildSignals {
 public:
  ChildSignals() {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &action, &saved_[0]);
    action.sa_handler = PassOn;
    action.sa_flags = SA_RESTART;
    for (int i = 1; i < Count; ++i) {
      ::sigaction(Signals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler != SIG_IGN) ::sigaction(Signals[i], &action, nullptr);
    }
  }
  ~ChildSignals() {
    for (int i = 0; i < Count; ++i) ::sigaction(Signals[i], &saved_[i], nullptr);
  }
  // In the child: the default action of those the program did not find
  // ignored (exec resets the ones passed on by itself).
  void SetChildDefaults() const {
    if (saved_[0].sa_handler != SIG_IGN) ::signal(SIGINT, SIG_DFL);
  }

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static constexpr int Count = 4;
  struct sigaction saved_[Count] {};
};

// Makes the group the terminal's foreground group, as a shell does for the
// job it runs; SIGTTOU blocked, since the caller may be in the background
// by then.
void GiveForeground(int terminal, pid_t group) {
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &saved);
  ::tcsetpgrp(terminal, group);
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// Starts the program in a group of its own; with `terminal` >= 0 that
// group takes the terminal's foreground (both sides make it so, whichever
// runs first). 0 or the host's error number.
int Spawn(const char* program, char* const* argv, const ChildSignals& signals, int terminal, pid_t& child) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  child = ::fork();
  if (child < 0) {
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) {
    ::setpgid(0, 0);
    if (terminal >= 0) GiveForeground(terminal, ::getpid());
    signals.SetChildDefaults();
    ::execve(program, argv, environ);
    int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  ::setpgid(child, child);
  childGroup = child;
  if (terminal >= 0) GiveForeground(terminal, child);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == sizeof error) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  return 0;
}

// Waits for the child to end. A child stopped by the terminal (Ctrl+Z)
// stops this program too, so that its shell sees the job stopped; going on
// again, the child goes on, in the terminal's foreground if this program
// is.
void AwaitEnd(pid_t child, int terminal) {
  for (;;) {
    int status;
    if (::waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(status)) return;
    ::raise(SIGTSTP);
    if (terminal >= 0 && ::tcgetpgrp(terminal) == ::getpgrp()) GiveForeground(terminal, child);
    ::kill(-child, SIGCONT);
  }
}

}  // namespace

// The host gives each process its memory itself: the program's block always
// has room, and only its prefix is mapped.
uint16_t ResizeOwnBlock(uint16_t, uint16_t& largest) {
  largest = 0xFFFF;
  return 0;
}

int LongestCommandTail() { return 255; }

uint16_t ProgramImageParagraphs() { return 0x10; }

void WatchChildStart() { hosted::WatchChildStart(); }
void StopWatchingChildStart() { hosted::StopWatchingChildStart(); }
bool ChildStartStamp(uint32_t& ticks) { return hosted::ChildStartStamp(ticks); }

uint16_t LoadAndExecute(const char* program, const uint8_t* commandTail) {
  char tail[256];
  size_t length = commandTail[0];
  std::memcpy(tail, commandTail + 1, length);
  tail[length] = '\0';
  char shellOption[] = "-c";
  char endOfOptions[] = "--";
  char* argv[5] = {const_cast<char*>(program), nullptr, nullptr, nullptr, nullptr};
  if (length >= 3 && std::memcmp(tail, "/c ", 3) == 0) {
    char* command = tail + 3;
    int at = 1;
    argv[at++] = shellOption;
    // A command that looks like an option still reaches the shell as its
    // command: "sh -c -x" would take -x as an option.
    if (command[0] == '-' || command[0] == '+') argv[at++] = endOfOptions;
    argv[at] = command;
  } else if (length > 0) {
    argv[1] = tail;
  }

  // The terminal goes to the child's group only where this program has it.
  int terminal = posix::TerminalFd();
  bool foreground = terminal >= 0 && ::tcgetpgrp(terminal) == ::getpgrp();
  ChildSignals signals;
  pid_t child;
  int error = Spawn(program, argv, signals, foreground ? terminal : -1, child);
  if (error != 0) {
    childGroup = 0;
    return hosted::DosErrorOf(error);
  }
  hosted::StampChildStart();
  AwaitEnd(child, foreground ? terminal : -1);
  if (foreground && ::tcgetpgrp(terminal) == child) GiveForeground(terminal, ::getpgrp());
  childGroup = 0;
  return 0;
}

}  // namespace process
