/*
 * Keeps one lazily opened descriptor for /dev/tty together with a record of what has been changed
 * on it. EnterKeyMode and SetCursorVisible fill that record, and RestoreTerminal undoes only what
 * it holds. Output falls back to handle 2 when there is no terminal.
 */
#include "platform/posix/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace posix {
namespace {

int terminal = -2;  // -2: not opened yet
bool modeSaved = false;
termios savedMode;
int savedFlags = 0;
bool cursorHidden = false;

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
  int fd = TerminalFd();
  WriteAll(fd >= 0 ? fd : 2, bytes.data(), bytes.size());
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
  // Only the first call saves. A second one would find the key mode already set and save that as
  // the state to restore.
  if (!modeSaved) {
    savedMode = mode;
    savedFlags = ::fcntl(fd, F_GETFL);
    modeSaved = true;
  }
  mode.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  mode.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  // A read waits for at least one byte and has no time limit.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &mode) == 0;
}

void SetCursorVisible(bool visible) {
  int fd = TerminalFd();
  if (!TerminalTakesControls() || visible == !cursorHidden) return;
  cursorHidden = !visible;
  const char* sequence = visible ? "\x1b[?25h" : "\x1b[?25l";
  WriteAll(fd, sequence, 6);
}

void RestoreTerminal() {
  // Both -2 and -1 end here, so restoring never opens the terminal itself.
  if (terminal < 0) return;
  if (modeSaved) {
    ::tcsetattr(terminal, TCSANOW, &savedMode);
    // Negative when F_GETFL failed, and then there are no flags to put back.
    if (savedFlags >= 0) ::fcntl(terminal, F_SETFL, savedFlags);
  }
  if (cursorHidden) {
    cursorHidden = false;
    WriteAll(terminal, "\x1b[?25h", 6);
  }
}

}  // namespace posix
