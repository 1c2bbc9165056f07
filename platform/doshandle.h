#pragma once
// DOS handle writes (function 40h), with the error codes DOS gives.
//
// Implemented for each backend in:
//   POSIX:     platform/posix/doshandle.cpp
//   Windows:   platform/windows/doshandle.cpp
//   DOS:       platform/dos/doshandle.cpp
//   simulated: platform/sim/doshandle.cpp
#include <cstddef>
#include <cstdint>

namespace dos {

// Function 40h: writes count bytes to a handle; 0 when done, else the DOS
// error code of the failure (on a host, the nearest code to the host's
// error: 5 access denied, 6 invalid handle, 29 write fault, ...). A write
// the host takes only in part is continued, so nothing is lost. A write to
// a pipe whose reader has gone fails with 29 and raises no signal.
uint16_t WriteHandle(int handle, const void* bytes, size_t count);

}  // namespace dos
