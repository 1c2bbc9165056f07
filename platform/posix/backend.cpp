#include "platform/core/backend.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/hosted/argumenttail.h"
#include "platform/posix/hosttext.h"
#include "platform/posix/keystrokes.h"
#include "platform/posix/terminal.h"

namespace backend {
namespace {

// Every signal whose default action ends the process.
constexpr int EndingSignals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
    SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};
// Those whose default action stops it.
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Whether a vanished reader ends the program by SIGPIPE: unless the caller
// had it ignored, which makes it a failed write.
bool endsOnBrokenPipe = false;

void OnEndingSignal(int signal) { EndOnSignal(signal); }

void SetAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);  // the chain runs once, uninterrupted
  ::sigaction(signal, &action, nullptr);
}

// Lets a signal blocked until now take its default action.
void RaiseWithDefaultAction(int signal) {
  SetAction(signal, SIG_DFL, 0);
  ::raise(signal);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
}

// The terminal goes back as it was found, the program stops by the same
// signal, and takes the terminal again once it goes on (SIGCONT does too,
// after a SIGSTOP, which no handler sees).
void OnStopSignal(int signal) {
  int savedErrno = errno;
  posix::GiveTerminalBack();
  RaiseWithDefaultAction(signal);  // stopped here until SIGCONT
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::sigprocmask(SIG_BLOCK, &just, nullptr);
  SetAction(signal, OnStopSignal, SA_RESTART);
  posix::TakeTerminalAgain();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  posix::TakeTerminalAgain();
  errno = savedErrno;
}

// Takes the signal where it has its default action: one the caller ignores
// (nohup, a shell's background job) stays ignored, and one a run-time has
// taken already (a sanitizer's) stays its own.
bool Take(int signal, void (*handler)(int), int flags) {
  struct sigaction previous {};
  if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
      (previous.sa_flags & SA_SIGINFO) != 0) {
    return false;
  }
  SetAction(signal, handler, flags);
  return true;
}

// A standard handle closed at start stays closed to the program: reads and
// writes on it fail as on a closed handle (EBADF), while no file or
// terminal that the program opens can take its number and get what was
// meant for the handle.
void ReserveClosedStandardHandles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int placeholder = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (placeholder >= 0 && placeholder != fd) {
      ::dup2(placeholder, fd);
      ::close(placeholder);
    }
  }
}

long WriteOnce(int handle, const void* buffer, size_t n) {
  ssize_t done;
  do {
    done = ::write(handle, buffer, n);
  } while (done < 0 && errno == EINTR);
  if (done < 0 && errno == EPIPE && endsOnBrokenPipe) {  // SIGPIPE was blocked: the end has begun
    BeginEnd();
    EndOnSignal(SIGPIPE);
  }
  return done < 0 ? -errno : long(done);
}

}  // namespace

long Read(int handle, void* buffer, size_t n) {
  ssize_t done;
  do {
    done = ::read(handle, buffer, n);
  } while (done < 0 && errno == EINTR);
  return done < 0 ? -errno : long(done);
}

long Write(int handle, const void* buffer, size_t n) {
  if (!posix::ShowsDosScreen(handle)) return WriteOnce(handle, buffer, n);
  // A terminal is given the converted text whole, or the failure is told.
  long failure = 0;
  posix::WriteForScreen(handle, {static_cast<const char*>(buffer), n}, true, [&](const char* piece, size_t size) {
    while (size > 0) {
      long done = WriteOnce(handle, piece, size);
      if (done < 0) {
        failure = done;
        return false;
      }
      piece += done;
      size -= size_t(done);
    }
    return true;
  });
  return failure < 0 ? failure : long(n);
}

void FillCommandTail() { hosted::AppendArgumentsToCommandTail(); }  // the shell took the quotes

bool AnswersHelpAndVersion() { return true; }

const char* ErrorText(int error) { return std::strerror(error); }

void Start() {
  ReserveClosedStandardHandles();
  posix::DecideHostText();
  for (int signal : EndingSignals) {
    bool taken = Take(signal, OnEndingSignal, 0);
    if (signal == SIGPIPE) endsOnBrokenPipe = taken;
  }
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Take(signal, OnEndingSignal, 0);
#endif
  for (int signal : StopSignals) Take(signal, OnStopSignal, SA_RESTART);
  Take(SIGCONT, OnContinue, SA_RESTART);
}

void BeginEnd() {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, nullptr);
}

void RestoreConsole() {
  posix::FinishScreenText();
  posix::RestoreTerminal();
  posix::GiveBackReadAhead();
}

void Exit(int status) { ::_exit(status); }

void ExitBySignal(int signal) {
  RaiseWithDefaultAction(signal);
  ::_exit(128 + signal);  // a signal whose default the host does not end a process with
}

}  // namespace backend
