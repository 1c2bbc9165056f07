#include "platform/host.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/hosted/argumenttail.h"
#include "platform/posix/hosttext.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/terminal.h"

namespace host {
namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void OnEndingSignal(int signal) { EndOnSignal(signal); }

long WriteOnce(int handle, const void* buffer, size_t n) {
  ssize_t done;
  do {
    done = ::write(handle, buffer, n);
  } while (done < 0 && errno == EINTR);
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

const char* ErrorText(int error) { return std::strerror(error); }

void Start() {
  posix::DecideHostText();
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
  posix::FinishScreenText();
  posix::RestoreTerminal();
  posix::GiveBackReadAhead();
}

void Exit(int status) { ::_exit(status); }

}  // namespace host
