#include "platform/posix/keystrokes.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hosted/keyboardpoll.h"
#include "platform/hosted/keydecoder.h"
#include "platform/hosted/typeahead.h"
#include "platform/posix/monotonic.h"
#include "platform/posix/terminal.h"

namespace {

struct Keyboard {
  bool started = false;
  int fd = 0;
  bool regularFile = false;
  hosted::TypeAhead typeAhead;
  KeyDecoder decoder;
  size_t plainRun = 0;  // bytes at hand that are keystrokes by themselves
};
Keyboard keyboard;

void Start() {
  keyboard.started = true;
  int terminal = posix::TerminalFd();
  if (terminal >= 0) {
    keyboard.fd = terminal;
    posix::EnterKeyMode();
  }
  struct stat st;
  keyboard.regularFile = ::fstat(keyboard.fd, &st) == 0 && S_ISREG(st.st_mode);
  keyboard.typeAhead.Open(keyboard.regularFile);
  termios mode;
  if (::isatty(keyboard.fd) && ::tcgetattr(keyboard.fd, &mode) == 0 && mode.c_cc[VERASE] != _POSIX_VDISABLE) {
    keyboard.decoder.SetEraseCharacter(mode.c_cc[VERASE]);
  }
}

bool Decoded() { return keyboard.decoder.Ready() || keyboard.decoder.Incomplete(); }

// The bytes at hand that are keystrokes by themselves, as most of a file's
// are: they are taken without decoding.
void FindPlainRun() {
  size_t count;
  const uint8_t* bytes = keyboard.typeAhead.AtHand(count);
  keyboard.plainRun = 0;
  while (keyboard.plainRun < count && keyboard.decoder.Plain(bytes[keyboard.plainRun])) ++keyboard.plainRun;
}

// Feeds what the last look found until a keystroke is complete.
void Pump() {
  uint8_t byte;
  while (!keyboard.decoder.Ready() && keyboard.typeAhead.TakeWaiting(byte)) keyboard.decoder.Feed(byte);
  if (keyboard.typeAhead.Ended() && keyboard.decoder.Incomplete()) keyboard.decoder.ExpireWait();
}

// Waits for the stream to hold a byte (or its end) for at most the time;
// without one for however long it takes.
bool AwaitByte(const timespec* limit) {
  if (keyboard.regularFile) return true;  // a file never makes a reader wait
  pollfd ready{keyboard.fd, POLLIN, 0};
  int n;
  do {
    n = ::ppoll(&ready, 1, limit, nullptr);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

// Feeds one byte of the stream if one comes within the time; false when
// none came.
bool ReadByte(int milliseconds) {
  uint8_t byte;
  if (!keyboard.typeAhead.TakeWaiting(byte)) {
    if (keyboard.typeAhead.Ended()) return false;
    timespec limit{milliseconds / 1000, long(milliseconds % 1000) * 1'000'000};
    if (!AwaitByte(milliseconds < 0 ? nullptr : &limit) || !keyboard.typeAhead.Take(byte)) return false;
  }
  keyboard.decoder.Feed(byte);
  return true;
}

// Waits for the next keystroke and decodes it.
bios::Keystroke DecodeKeystroke() {
  if (!keyboard.started) Start();
  bios::Keystroke key;
  while (!keyboard.decoder.Take(key)) {
    if (keyboard.decoder.Incomplete()) {
      if (!ReadByte(SequenceWaitMilliseconds)) keyboard.decoder.ExpireWait();
    } else if (keyboard.typeAhead.Ended()) {
      ::pause();  // no key can come; a signal still ends the program
    } else {
      ReadByte(-1);
    }
  }
  FindPlainRun();
  return key;
}

}  // namespace

namespace hosted {

bool KeystrokeReady() {
  if (!keyboard.started) Start();
  Pump();
  if (Decoded()) return true;
  if (!keyboard.typeAhead.LookAgain()) return false;
  Pump();
  return Decoded();
}

void AwaitKeystroke(uint64_t nanoseconds) {
  // A little past the time, so that the coarse clock has moved too.
  nanoseconds += posix::TickClockResolution();
  timespec limit{time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)};
  if (keyboard.typeAhead.Ended()) {
    ::nanosleep(&limit, nullptr);
  } else {
    AwaitByte(&limit);
  }
}

// A stream tells how much it holds; one that cannot, or holds nothing, is
// asked whether a read would wait, which also finds its end.
long KeyboardStreamReadable() {
  if (keyboard.regularFile) {
    struct stat st;
    off_t at = ::lseek(keyboard.fd, 0, SEEK_CUR);
    if (::fstat(keyboard.fd, &st) != 0 || at < 0) return -errno;
    return st.st_size > at ? long(st.st_size - at) : 1;
  }
  int count = 0;
  if (::ioctl(keyboard.fd, FIONREAD, &count) == 0 && count > 0) return count;
  pollfd ready{keyboard.fd, POLLIN, 0};
  if (::poll(&ready, 1, 0) <= 0) return 0;
  return (ready.revents & POLLNVAL) != 0 ? -EBADF : 1;
}

long ReadKeyboardStream(uint8_t* into, size_t n) {
  for (;;) {
    ssize_t got = ::read(keyboard.fd, into, n);
    if (got >= 0) return long(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      AwaitByte(nullptr);  // a stream left non-blocking by whoever shares it
    } else if (errno != EINTR) {
      return -errno;
    }
  }
}

void SeekKeyboardStreamBack(size_t n) { ::lseek(keyboard.fd, -off_t(n), SEEK_CUR); }

void SeekKeyboardStreamToEnd() { ::lseek(keyboard.fd, 0, SEEK_END); }

}  // namespace hosted

namespace posix {

bool KeystrokeAtHand() { return keyboard.plainRun > 0; }

bios::Keystroke TakeKeystroke() {
  if (keyboard.plainRun == 0) return DecodeKeystroke();
  --keyboard.plainRun;
  return {keyboard.typeAhead.TakeAtHand(), 0};
}

bool KeyboardEnded() { return keyboard.typeAhead.Ended(); }

int KeyboardFailure() { return keyboard.typeAhead.Failure(); }

void DiscardTypeAhead() {
  if (!keyboard.started) Start();
  keyboard.typeAhead.Discard();
}

void GiveBackReadAhead() { keyboard.typeAhead.GiveBack(); }

}  // namespace posix
