#pragma once
// DOS handle writes (function 40h), with the error codes DOS gives, and the
// DOS error code that stands for a host error.
#include <cstddef>
#include <cstdint>

namespace dos {

// The DOS error code nearest to a host error number (errno):
//   ENOENT                              2  file not found
//   ENOTDIR, ENAMETOOLONG, ELOOP        3  path not found
//   EMFILE, ENFILE                      4  too many open files
//   EACCES, EPERM, ETXTBSY, EISDIR      5  access denied
//   EBADF                               6  invalid handle (a closed handle)
//   ENOMEM, EAGAIN                      8  not enough memory
//   E2BIG                              10  bad environment (arguments and
//                                          environment too large to pass on)
//   ENOEXEC                            11  bad format
//   EROFS                              19  write-protected
//   ENOSPC, EDQUOT, EFBIG, EIO, EPIPE  29  write fault
//   any other                          31  general failure
uint16_t ErrorCodeOf(int hostError);

// Function 40h: writes count bytes to a handle; 0 when done, else the DOS
// error code of the failure (see ErrorCodeOf). A write the host takes only
// in part is continued, so nothing is lost. A write to a pipe whose reader
// has gone fails with the code of EPIPE and raises no signal.
uint16_t WriteHandle(int handle, const void* bytes, size_t count);

}  // namespace dos
