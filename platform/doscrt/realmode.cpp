#include "platform/doscrt/realmode.h"

namespace realmode {

FarPointer GetVector(uint8_t vector) {
  Registers registers;
  registers.ax = 0x3500 | vector;
  Interrupt(0x21, registers);
  return {registers.bx, registers.es};
}

void SetVector(uint8_t vector, FarPointer handler) {
  Registers registers;
  registers.ax = 0x2500 | vector;
  registers.ds = handler.segment;
  registers.dx = handler.offset;
  Interrupt(0x21, registers);
}

}  // namespace realmode
