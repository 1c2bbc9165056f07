/*
 * Writes through the backend and turns its negated host error into a DOS error code, else 0.
 */
#include "platform/doshandle.h"

#include "platform/core/backend.h"
#include "platform/hosted/doserrors.h"

namespace dos {

uint16_t WriteHandle(int handle, const void* bytes, size_t count) {
  long done = backend::Write(handle, bytes, count);
  return done < 0 ? hosted::DosErrorOf(int(-done)) : 0;
}

}  // namespace dos
