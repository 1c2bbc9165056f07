#include "platform/doshandle.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hosted/doserrors.h"
#include "platform/posix/hosttext.h"

namespace dos {
namespace {

uint16_t WriteAll(int handle, const char* next, size_t count) {
  while (count > 0) {
    ssize_t done = ::write(handle, next, count);
    if (done > 0) {
      next += done;
      count -= size_t(done);
    } else if (done == 0) {
      break;  // a short write, which DOS does not report either
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd writable{handle, POLLOUT, 0};  // a non-blocking handle: wait, lose nothing
      ::poll(&writable, 1, -1);
    } else if (errno != EINTR) {
      return hosted::DosErrorOf(errno);
    }
  }
  return 0;
}

}  // namespace

uint16_t WriteHandle(int handle, const void* bytes, size_t count) {
  // DOS has no signals: a reader that has gone is a failed write.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved);
  const char* text = static_cast<const char*>(bytes);
  uint16_t code = 0;
  if (posix::ShowsDosScreen(handle)) {
    posix::WriteForScreen(handle, {text, count}, false, [&](const char* piece, size_t n) {
      code = WriteAll(handle, piece, n);
      return code == 0;
    });
  } else {
    code = WriteAll(handle, text, count);
  }
  ::sigaction(SIGPIPE, &saved, nullptr);
  return code;
}

}  // namespace dos
