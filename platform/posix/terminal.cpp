#include "platform/posix/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/hosttext.h"

namespace posix {
namespace {

int terminal = -2;  // -2: not opened yet
// The terminal as found, saved when key mode is first entered.
bool modeSaved = false;
termios savedMode;
int savedFlags = 0;
// What the program has made of it: key mode, a hidden cursor; and whether a
// stop has given it back for now.
bool inKeyMode = false;
termios keyMode;
bool cursorHidden = false;
bool givenBack = false;

void WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, data, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;  // the console cannot fail the program
    }
    data += done;
    n -= size_t(done);
  }
}

}  // namespace

// A failed open is remembered as -1, so later calls do not try again; only -2 leads to an open.
int TerminalFd() {
  if (terminal == -2) {
    terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0 && !::isatty(terminal)) {
      ::close(terminal);
      terminal = -1;
    }
    if (terminal < 0) terminal = -1;
  }
  return terminal;
}

void TerminalWrite(std::string_view bytes) {
  int fd = TerminalFd() >= 0 ? TerminalFd() : 2;
  if (!ShowsDosScreen(fd)) {
    WriteAll(fd, bytes.data(), bytes.size());
    return;
  }
  WriteForScreen(fd, bytes, false, [fd](const char* piece, size_t n) {
    WriteAll(fd, piece, n);
    return true;
  });
}

bool TerminalTakesControls() {
  static const bool takes = [] {
    const char* type = std::getenv("TERM");
    return TerminalFd() >= 0 && type != nullptr && *type != '\0' && std::strcmp(type, "dumb") != 0;
  }();
  return takes;
}

bool TerminalSize(int& rows, int& columns) {
  int fd = TerminalFd();
  winsize size{};
  if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

bool EnterKeyMode() {
  int fd = TerminalFd();
  if (fd < 0) return false;
  termios mode;
  if (::tcgetattr(fd, &mode) != 0) return false;
  if (!modeSaved) {
    savedMode = mode;
    savedFlags = ::fcntl(fd, F_GETFL);
    modeSaved = true;
  }
  mode.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  mode.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  // Key mode is the program's before the terminal is in it: a stop that
  // comes while it is set gives the terminal back, and going on takes
  // key mode again.
  const termios before = keyMode;
  const bool wasInKeyMode = inKeyMode;
  keyMode = mode;
  inKeyMode = true;
  int done;
  do {
    done = ::tcsetattr(fd, TCSANOW, &mode);  // a stop may interrupt it (SIGTTOU in the background)
  } while (done != 0 && errno == EINTR);
  if (done != 0) {
    keyMode = before;
    inKeyMode = wasInKeyMode;
    return false;
  }
  return true;
}

void SetCursorVisible(bool visible) {
  int fd = TerminalFd();
  if (!TerminalTakesControls() || visible == !cursorHidden) return;
  cursorHidden = !visible;
  if (givenBack) return;  // shown as the program wants it once it has the terminal again
  WriteAll(fd, visible ? "\x1b[?25h" : "\x1b[?25l", 6);
}

namespace {

// Puts modes, flags and the cursor back as they were found.
void PutBackAsFound() {
  if (modeSaved) {
    ::tcsetattr(terminal, TCSANOW, &savedMode);
    if (savedFlags >= 0) ::fcntl(terminal, F_SETFL, savedFlags);
  }
  if (cursorHidden) WriteAll(terminal, "\x1b[?25h", 6);
}

// Whether the program's process group is the terminal's foreground group:
// only then is the terminal the program's to change.
bool InForeground() { return ::tcgetpgrp(terminal) == ::getpgrp(); }

}  // namespace

void RestoreTerminal() {
  if (terminal < 0 || givenBack) return;
  PutBackAsFound();
  cursorHidden = false;
  inKeyMode = false;
}

void GiveTerminalBack() {
  if (terminal < 0 || givenBack || !(inKeyMode || cursorHidden) || !InForeground()) return;
  PutBackAsFound();
  givenBack = true;
}

void TakeTerminalAgain() {
  if (terminal < 0 || !(inKeyMode || cursorHidden) || !InForeground()) return;
  givenBack = false;
  if (inKeyMode) {
    ::tcsetattr(terminal, TCSANOW, &keyMode);
    if (savedFlags >= 0) ::fcntl(terminal, F_SETFL, savedFlags);
  }
  if (cursorHidden) WriteAll(terminal, "\x1b[?25l", 6);
}

}  // namespace posix
