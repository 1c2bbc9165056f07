#include "platform/doshandle.h"

#include "platform/dos/failedcall.h"
#include "platform/doscrt/realmode.h"

namespace dos {

// One call, as DOS takes it: a write that DOS takes only in part (a full
// disk) is not an error here.
uint16_t WriteHandle(int handle, const void* bytes, size_t count) {
  realmode::Registers registers;
  registers.ax = 0x4000;
  registers.bx = uint16_t(handle);
  registers.cx = count > 0xFFFF ? 0xFFFF : uint16_t(count);
  registers.dx = realmode::Offset(bytes);
  realmode::Interrupt(0x21, registers);
  return registers.Carry() ? dosbackend::ErrorOfFailedCall(registers) : 0;
}

}  // namespace dos
