#pragma once
// The DOS error code that stands for a host error number (errno), for the
// hosts' DOS-level calls.
#include <cstdint>

namespace hosted {

// The DOS error code nearest to a host error number:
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
uint16_t DosErrorOf(int hostError);

}  // namespace hosted
