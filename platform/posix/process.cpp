#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/hosted/childstart.h"
#include "platform/hosted/doserrors.h"

extern char** environ;

namespace process {
namespace {

// SIGINT and SIGQUIT ignored while a child runs, and put back afterwards.
class IgnoredInterrupts {
 public:
  IgnoredInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &savedInterrupt_);
    ::sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~IgnoredInterrupts() {
    ::sigaction(SIGINT, &savedInterrupt_, nullptr);
    ::sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  // The signals the child must get with their default action: those the
  // program did not find ignored.
  sigset_t ChildDefaults() const {
    sigset_t defaults;
    sigemptyset(&defaults);
    if (savedInterrupt_.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
    if (savedQuit_.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
    return defaults;
  }

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

}  // namespace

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

  IgnoredInterrupts interrupts;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults = interrupts.ChildDefaults();
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child;
  int error = posix_spawn(&child, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return hosted::DosErrorOf(error);
  hosted::StampChildStart();
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

}  // namespace process
