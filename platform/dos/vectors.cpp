#include "platform/dos/vectors.h"

#include "platform/dos/handlers.h"

namespace dosvectors {
namespace {

// INT 08h, 1Bh, 1Ch, 23h and 24h are the most any program takes.
constexpr int Slots = 5;
struct TakenVector {
  uint8_t vector;
  realmode::FarPointer* previous;
};
TakenVector taken[Slots];
int takenCount = 0;
realmode::FarPointer ctrlBreakPrevious;
realmode::FarPointer criticalErrorPrevious;

// Straight from and into the table at 0000:0000, which holds each vector as
// offset, then segment, rather than through DOS (functions 35h and 25h):
// the caller has interrupts off, so that what a vector held is read and the
// handler put in its place with no interrupt between, whatever a DOS does
// inside its own functions; and the pokes cost each program some 150 bytes
// less than the register sets of the DOS calls.
realmode::FarPointer Read(uint8_t vector) {
  const uint16_t at = uint16_t(vector * 4);
  return {realmode::PeekWord(0, at), realmode::PeekWord(0, uint16_t(at + 2))};
}
void Write(uint8_t vector, realmode::FarPointer handler) {
  const uint16_t at = uint16_t(vector * 4);
  realmode::PokeWord(0, at, handler.offset);
  realmode::PokeWord(0, uint16_t(at + 2), handler.segment);
}

}  // namespace

void Take(uint8_t vector, void (*handler)(), realmode::FarPointer& previous) {
  if (Taken(vector) || takenCount == Slots) return;
  const uint16_t flags = realmode::SaveFlagsAndDisableInterrupts();
  // The former address is stored before the vector changes, because a handler that chains jumps
  // through it from its first interrupt on.
  previous = Read(vector);
  Write(vector, realmode::OwnAddress(handler));
  realmode::RestoreFlags(flags);
  taken[takenCount++] = {vector, &previous};
}

bool Taken(uint8_t vector) {
  for (int i = 0; i < takenCount; ++i) {
    if (taken[i].vector == vector) return true;
  }
  return false;
}

void GiveBack(uint8_t vector) {
  for (int i = 0; i < takenCount; ++i) {
    if (taken[i].vector != vector) continue;
    const uint16_t flags = realmode::SaveFlagsAndDisableInterrupts();
    Write(vector, *taken[i].previous);
    realmode::RestoreFlags(flags);
    // The last entry fills the gap, so order is not kept: 23h, 24h, 08h without 23h becomes 08h,
    // 24h.
    taken[i] = taken[--takenCount];
    return;
  }
}

void GiveBackAll() {
  while (takenCount > 0) GiveBack(taken[takenCount - 1].vector);
}

void TakeEndVectors() {
  Take(0x23, CtrlBreakHandler, ctrlBreakPrevious);
  Take(0x24, CriticalErrorHandler, criticalErrorPrevious);
}

void GiveBackEndVectors() {
  GiveBack(0x23);
  GiveBack(0x24);
}

}  // namespace dosvectors
