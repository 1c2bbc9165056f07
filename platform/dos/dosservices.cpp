#include "platform/dosservices.h"

#include "platform/doscrt/realmode.h"

namespace dos {
namespace {

realmode::Registers Call(uint16_t ax) {
  realmode::Registers registers;
  registers.ax = ax;
  realmode::Interrupt(0x21, registers);
  return registers;
}

}  // namespace

Version GetVersion() {
  realmode::Registers registers = Call(0x3000);
  return {registers.al(), registers.ah()};
}

Date GetDate() {
  realmode::Registers registers = Call(0x2A00);
  return {registers.cx, uint8_t(registers.dx >> 8), uint8_t(registers.dx)};
}

Time GetTime() {
  realmode::Registers registers = Call(0x2C00);
  return {uint8_t(registers.cx >> 8), uint8_t(registers.cx), uint8_t(registers.dx >> 8), uint8_t(registers.dx)};
}

bool GetBreakCheck() { return (Call(0x3300).dx & 0xFF) != 0; }

void SetBreakCheck(bool on) {
  realmode::Registers registers;
  registers.ax = 0x3301;
  registers.dx = on ? 1 : 0;
  realmode::Interrupt(0x21, registers);
}

uint8_t DesqViewCheck() {
  realmode::Registers registers;
  registers.ax = 0x2B01;
  registers.cx = 0x4445;  // "DE"
  registers.dx = 0x5351;  // "SQ"
  realmode::Interrupt(0x21, registers);
  return registers.al();
}

// DOS 2 has no multiplex interrupt: its vector may be empty, and then
// nothing answers.
uint16_t WindowsVersionQuery() {
  realmode::Registers registers;
  registers.ax = 0x160A;
  if (realmode::GetVector(0x2F) != realmode::FarPointer{}) realmode::Interrupt(0x2F, registers);
  return registers.ax;
}

void DosIdle() {
  realmode::Registers registers;
  realmode::Interrupt(0x28, registers);
}

void ReleaseCurrentTimeSlice() {
  realmode::Registers registers;
  registers.ax = 0x1680;
  realmode::Interrupt(0x2F, registers);
}

void DesqViewPause() {
  realmode::Registers registers;
  registers.ax = 0x1000;
  realmode::Interrupt(0x15, registers);
}

}  // namespace dos
