/*
 * Maps errno values to DOS error codes, many to one, so the host's exact error cannot be recovered
 * from the result.
 */
#include "platform/hosted/doserrors.h"

#include <cerrno>

namespace hosted {

uint16_t DosErrorOf(int hostError) {
  switch (hostError) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case ETXTBSY: case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: case EAGAIN: return 8;
    case E2BIG: return 10;
    case ENOEXEC: return 11;
    case EROFS: return 19;
    case ENOSPC: case EFBIG: case EIO: case EPIPE: return 29;
#ifdef EDQUOT  // hosts without disk quotas lack it
    case EDQUOT: return 29;
#endif
    // Zero lands here too and gives 31, so call this only after a failure.
    default: return 31;
  }
}

}  // namespace hosted
