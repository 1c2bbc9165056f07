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
volatile sig_atomic_t childGroup = 0;
// The last signal passed on: the command's end by it is no Ctrl+C or
// Ctrl+\ of the terminal's.
volatile sig_atomic_t passedOn = 0;

// A stopped command is woken to take the signal, so that nothing is left.
void PassOn(int signal) {
  if (childGroup <= 0) return;
  passedOn = signal;
  ::kill(-childGroup, signal);
  ::kill(-childGroup, SIGCONT);
}

// While the child runs: SIGINT ignored, as system() does, so that Ctrl+C
// ends the child and not the program waiting for it; SIGTERM, SIGHUP and
// SIGQUIT passed on to the child, so that the program still reports and
// nothing it started is left running. Each as found afterwards; one the
// program found ignored stays so, and the child gets it ignored too.
// The four are blocked from the start until the child's group is known, so
// that none that comes meanwhile is lost.
class ChildSignals {
 public:
  ChildSignals() {
    sigset_t these;
    sigemptyset(&these);
    for (int signal : Signals) sigaddset(&these, signal);
    ::sigprocmask(SIG_BLOCK, &these, &savedMask_);
    childGroup = 0;
    passedOn = 0;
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
    childGroup = 0;
    for (int i = 0; i < Count; ++i) ::sigaction(Signals[i], &saved_[i], nullptr);
    ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  // In the parent: the child's group is known, and what came meanwhile is
  // passed on to it now.
  void PassOnTo(pid_t group) {
    childGroup = group;
    ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  // In the child, before exec: the default action of those the program did
  // not find ignored (the handler inherited would take a signal passed on
  // for itself), and the mask as found.
  void SetChildDefaults() const {
    for (int i = 0; i < Count; ++i) {
      if (saved_[i].sa_handler != SIG_IGN) ::signal(Signals[i], SIG_DFL);
    }
    ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static constexpr int Count = 4;
  struct sigaction saved_[Count] {};
  sigset_t savedMask_;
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
int Spawn(const char* program, char* const* argv, ChildSignals& signals, int terminal, pid_t& child) {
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
  signals.PassOnTo(child);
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
    if (terminal >= 0) GiveForeground(terminal, ::getpgrp());  // for the message that follows
    return error;
  }
  return 0;
}

// Waits for the child to end and returns its wait status. With `terminal`
// >= 0 (this program had its foreground) the child is part of this
// program's job to the shell: a child that stops stops the whole job by
// the same signal, with the terminal given back to the job where the
// child's group held it, so that the shell sees its job stopped and takes
// the terminal; going on again (fg, or bg with the terminal left to the
// shell), the child goes on, in the foreground where the job has it.
// Without, a stop is left to whoever sent it: the shell knows nothing of it.
int AwaitEnd(pid_t child, int terminal) {
  for (;;) {
    int status;
    if (::waitpid(child, &status, terminal >= 0 ? WUNTRACED : 0) < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (!WIFSTOPPED(status)) return status;
    if (::tcgetpgrp(terminal) == child) GiveForeground(terminal, ::getpgrp());
    ::kill(0, WSTOPSIG(status));  // this program too: back once the job goes on
    if (::tcgetpgrp(terminal) == ::getpgrp()) GiveForeground(terminal, child);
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

  // The child is part of this program's job to the shell only where this
  // program has the terminal's foreground: elsewhere no shell's job control
  // reaches it through the terminal.
  int terminal = posix::TerminalFd();
  if (terminal >= 0 && ::tcgetpgrp(terminal) != ::getpgrp()) terminal = -1;
  ChildSignals signals;
  pid_t child;
  int error = Spawn(program, argv, signals, terminal, child);
  if (error != 0) return hosted::DosErrorOf(error);
  hosted::StampChildStart();
  int status = AwaitEnd(child, terminal);
  childGroup = 0;  // reaped: its number may be another's now
  if (terminal >= 0 && ::tcgetpgrp(terminal) == child) {
    GiveForeground(terminal, ::getpgrp());
    // A Ctrl+C or Ctrl+\ that ended the child reached its group alone; the
    // terminal would have given it to the whole job, and a shell script
    // around this program must see it to end there. So the job gets it now,
    // this program ignoring it, which still reports.
    int ending = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if ((ending == SIGINT || ending == SIGQUIT) && ending != passedOn) {
      ::signal(ending, SIG_IGN);
      ::kill(0, ending);
    }
  }
  return 0;
}

}  // namespace process
