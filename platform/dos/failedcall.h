#pragma once
// The error of a DOS call that failed (the carry set, the code in AX).
#include <cstdint>

#include "platform/doscrt/realmode.h"

namespace dosbackend {

// A critical error that the program's INT 24h handler failed comes back as
// 83, "fail on INT 24h" (DOS 3.1 on); DOS's extended error (function 59h)
// is then the error itself, 19 "Disk is write-protected" to 31 "General
// failure".
inline uint16_t ErrorOfFailedCall(const realmode::Registers& failed) {
  constexpr uint16_t FailedOnCriticalError = 83;
  if (failed.ax != FailedOnCriticalError) return failed.ax;
  realmode::Registers extended;
  extended.ax = 0x5900;
  realmode::Interrupt(0x21, extended);
  return extended.ax;
}

}  // namespace dosbackend
