#pragma once
// The machine under the DOS backend: software interrupts with a register
// set, far memory by segment and offset, I/O ports, interrupt vectors and
// the interrupt flag. Nothing else in the suite reaches the hardware.
//
// The invariant all compiled code relies on: CS = DS = ES = SS = the
// program's own segment, and the direction flag clear. Far memory is read
// and written through FS, which compiled code never uses, so no access here
// changes DS or ES; an interrupt call puts back whatever its handler changed.
//
// Interrupt handlers of the program are small assembly stubs, never
// compiled code: they run on whatever stack the interrupted code had (DOS's,
// the BIOS's, another program's), with DS unknown. They reach the program's
// data through CS: overrides and leave every register as they found it, all
// 32 bits of it (the interrupted code may be our 32-bit compiled code), but
// for what a handler answers its caller in registers (INT 24h); they end
// with IRET, with a far jump to the handler they replaced, or with the end
// of the program (INT 23h).
#include <cstddef>
#include <cstdint>

#include "platform/doscrt/registerslayout.h"

namespace realmode {

// The segment of the program (a .COM: also its program segment prefix).
inline uint16_t OwnSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

// A register set for an interrupt: what the handler is given, and after the
// call what it returned. DS and ES start as the program's own segment, so
// that a buffer address in DX, BX, SI or DI is a near pointer.
struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t ds = OwnSegment();
  uint16_t es = OwnSegment();
  uint16_t flags = 0;  // returned by the handler

  bool Carry() const { return (flags & 1) != 0; }
  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
};
static_assert(offsetof(Registers, ax) == REGISTERS_AX && offsetof(Registers, bx) == REGISTERS_BX &&
                  offsetof(Registers, cx) == REGISTERS_CX && offsetof(Registers, dx) == REGISTERS_DX &&
                  offsetof(Registers, si) == REGISTERS_SI && offsetof(Registers, di) == REGISTERS_DI &&
                  offsetof(Registers, ds) == REGISTERS_DS && offsetof(Registers, es) == REGISTERS_ES &&
                  offsetof(Registers, flags) == REGISTERS_FLAGS,
              "interrupt.S reads and writes this layout (registerslayout.h)");

}  // namespace realmode

extern "C" void RealModeInterrupt(realmode::Registers* registers, uint8_t vector);

namespace realmode {

// Raises INT vector with the set, as an INT instruction does; the set then
// holds what the handler returned. SS:SP, DS and ES are the program's again
// afterwards, whatever the handler left in them.
inline void Interrupt(uint8_t vector, Registers& registers) { RealModeInterrupt(&registers, vector); }

// A far address; laid out as in the interrupt vector table.
struct FarPointer {
  uint16_t offset = 0;
  uint16_t segment = 0;
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};
static_assert(sizeof(FarPointer) == 4 && offsetof(FarPointer, offset) == 0 && offsetof(FarPointer, segment) == 2,
              "the handlers load one with LDS and jump through one with a far JMP, offset first");

// A near pointer as the offset a register takes (DX of DS:DX, BX of ES:BX).
inline uint16_t Offset(const void* address) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(address)); }

// The address of one of the program's own handler stubs.
inline FarPointer OwnAddress(void (*stub)()) {
  return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(stub)), OwnSegment()};
}

// DOS functions 35h and 25h.
FarPointer GetVector(uint8_t vector);
void SetVector(uint8_t vector, FarPointer handler);

inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
               : "=q"(value)
               : "r"(segment), "r"(uint32_t{offset})
               : "memory");
  return value;
}
inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
               : "=r"(value)
               : "r"(segment), "r"(uint32_t{offset})
               : "memory");
  return value;
}
inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(uint32_t{offset}), "q"(value)
               : "memory");
}
inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(uint32_t{offset}), "r"(value)
               : "memory");
}

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}
inline void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// CLI and STI. The memory clobber keeps the compiler from moving loads and
// stores of data a handler shares across them.
inline void DisableInterrupts() { asm volatile("cli" : : : "memory"); }
inline void EnableInterrupts() { asm volatile("sti" : : : "memory"); }
// CLI for code that may already run with interrupts off: the flags to put
// back afterwards, which turn them on again only if they were.
inline uint16_t SaveFlagsAndDisableInterrupts() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0\n\tcli" : "=r"(flags) : : "memory");
  return flags;
}
inline void RestoreFlags(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "memory", "cc"); }

}  // namespace realmode
