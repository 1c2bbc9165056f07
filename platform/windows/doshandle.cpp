/*
 * Writes bytes to standard input, output or error, handles 0 to 2, and answers with a DOS error
 * code, 0 for success.
 */
#include "platform/doshandle.h"

#include <windows.h>

#include "platform/windows/winconsole.h"

namespace dos {

uint16_t WriteHandle(int handle, const void* bytes, size_t count) {
  static const DWORD names[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  constexpr uint16_t InvalidHandle = 6;
  if (handle < 0 || handle > 2) return InvalidHandle;
  HANDLE h = GetStdHandle(names[handle]);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return InvalidHandle;  // a closed handle
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    // WriteFile counts in a DWORD, so a larger count goes out in pieces: 0x50000000 bytes as
    // 0x40000000, then 0x10000000.
    DWORD chunk = count > 0x40000000 ? 0x40000000 : DWORD(count);
    DWORD done = 0;
    if (!WriteFile(h, next, chunk, &done, nullptr)) return windows::DosErrorOf(GetLastError());
    if (done == 0) break;  // a short write, which DOS does not report either
    next += done;
    count -= done;
  }
  return 0;
}

}  // namespace dos
