/*
 * Gives the program its process-level services on POSIX: handle input and output that retries when
 * a signal interrupts it and returns a negated errno on failure, and the steps for starting and
 * ending. Start routes the ending signals to EndOnSignal, BeginEnd blocks further signals, and
 * RestoreConsole resets the terminal and returns unread file input.
 */
#include "platform/host.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/hosted/argumenttail.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/terminal.h"

namespace host {
namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void OnEndingSignal(int signal) { EndOnSignal(signal); }

}  // namespace

long Read(int handle, void* buffer, size_t n) {
  ssize_t done;
  do {
    done = ::read(handle, buffer, n);
  } while (done < 0 && errno == EINTR);
  return done < 0 ? -errno : long(done);
}

// May write fewer than n bytes; the caller has to check the count and send the rest.
long Write(int handle, const void* buffer, size_t n) {
  ssize_t done;
  do {
    done = ::write(handle, buffer, n);
  } while (done < 0 && errno == EINTR);
  return done < 0 ? -errno : long(done);
}

void FillCommandTail() { hosted::AppendArgumentsToCommandTail(); }  // the shell took the quotes

const char* ErrorText(int error) { return std::strerror(error); }

void Start() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigfillset(&action.sa_mask);  // the chain runs once, uninterrupted
  for (int signal : EndingSignals) {
    struct sigaction previous {};
    // A signal the caller ignores (nohup, a shell's background job) stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void BeginEnd() {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, nullptr);
}

void RestoreConsole() {
  posix::RestoreTerminal();
  posix::GiveBackReadAhead();
}

// Skips atexit handlers and stdio flushing, which keeps it callable from a signal handler.
void Exit(int status) { ::_exit(status); }

}  // namespace host
