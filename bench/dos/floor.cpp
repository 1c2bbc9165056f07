// FLOOR: the least a line filter does, which NOREP and FILESANE are measured
// against on DOS: a copy filter that reads 30720 bytes at a time from handle
// 0, moves every byte on its own into a 30720-byte output buffer, and
// writes that buffer to handle 1 each time it is full and at the end.
#include "platform/doscrt/realmode.h"

namespace {

constexpr uint16_t BlockSize = 30720;
char input[BlockSize];
char output[BlockSize];
uint16_t used = 0;

uint16_t Transfer(uint16_t function, uint16_t handle, char* buffer, uint16_t count) {
  realmode::Registers registers;
  registers.ax = function;
  registers.bx = handle;
  registers.cx = count;
  registers.dx = realmode::Offset(buffer);
  realmode::Interrupt(0x21, registers);
  return registers.Carry() ? 0 : registers.ax;
}

void Flush() {
  Transfer(0x4000, 1, output, used);
  used = 0;
}

}  // namespace

int main(int, char**) {
  for (uint16_t n; (n = Transfer(0x3F00, 0, input, BlockSize)) > 0;) {
    for (uint16_t i = 0; i < n; ++i) {
      output[used++] = input[i];
      if (used == BlockSize) Flush();
    }
  }
  Flush();
  return 0;
}
