// The keyboard on the controlling terminal, or on the standard input where
// there is none: bytes are read one at a time, only as many as the keystroke
// needs, so that what was typed after it stays for the next program.
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bios.h"
#include "platform/hosted/keydecoder.h"
#include "platform/posix/terminal.h"

namespace {

struct Keyboard {
  bool started = false;
  int fd = 0;
  bool atEnd = false;  // the input has ended or failed: no byte comes any more
  KeyDecoder decoder;
};
Keyboard keyboard;

void WaitForKeystroke(long long nanoseconds);

void Start() {
  if (keyboard.started) return;
  keyboard.started = true;
  int terminal = posix::TerminalFd();
  if (terminal >= 0) {
    keyboard.fd = terminal;
    posix::EnterKeyMode();
  }
  termios mode;
  if (::isatty(keyboard.fd) && ::tcgetattr(keyboard.fd, &mode) == 0 && mode.c_cc[VERASE] != _POSIX_VDISABLE) {
    keyboard.decoder.SetEraseCharacter(mode.c_cc[VERASE]);
  }
  posix::SetIdleWaiter(WaitForKeystroke);
}

// Feeds one byte if one arrives within the time (-1: however long it takes);
// false when none came.
bool ReadByte(int milliseconds) {
  if (keyboard.atEnd) return false;
  pollfd ready{keyboard.fd, POLLIN, 0};
  int n;
  do {
    n = ::poll(&ready, 1, milliseconds);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  uint8_t byte;
  ssize_t got;
  do {
    got = ::read(keyboard.fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1) {
    keyboard.decoder.Feed(byte);
    return true;
  }
  if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) keyboard.atEnd = true;
  return false;
}

// Reads what has already arrived, without waiting, until a keystroke is
// complete; true when one is, or one has begun.
bool Pump() {
  while (!keyboard.decoder.Ready() && ReadByte(0)) {
  }
  if (keyboard.atEnd && keyboard.decoder.Incomplete()) keyboard.decoder.ExpireWait();
  return keyboard.decoder.Ready() || keyboard.decoder.Incomplete();
}

void WaitForKeystroke(long long nanoseconds) {
  if (Pump()) return;
  timespec wait{time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)};
  if (keyboard.atEnd) {
    ::nanosleep(&wait, nullptr);
    return;
  }
  pollfd ready{keyboard.fd, POLLIN, 0};
  ::ppoll(&ready, 1, &wait, nullptr);
}

}  // namespace

namespace bios {

bool KeystrokeWaiting() {
  Start();
  return Pump();
}

Keystroke ReadKeystroke() {
  Start();
  Keystroke key;
  while (!keyboard.decoder.Take(key)) {
    if (keyboard.decoder.Incomplete()) {
      if (!ReadByte(SequenceWaitMilliseconds)) keyboard.decoder.ExpireWait();
    } else if (keyboard.atEnd) {
      ::pause();  // no key can come; a signal still ends the program
    } else {
      ReadByte(-1);
    }
  }
  return key;
}

bool KeyboardCanDeliver() { return KeystrokeWaiting() || !keyboard.atEnd; }

}  // namespace bios
