#include "platform/doshandle.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hosted/doserrors.h"

namespace dos {

uint16_t WriteHandle(int handle, const void* bytes, size_t count) {
  // DOS has no signals: a reader that has gone is a failed write.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved);
  const char* next = static_cast<const char*>(bytes);
  uint16_t code = 0;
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
      code = hosted::DosErrorOf(errno);
      break;
    }
  }
  ::sigaction(SIGPIPE, &saved, nullptr);
  return code;
}

}  // namespace dos
