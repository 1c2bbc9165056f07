#include "platform/process.h"

#include "platform/dos/handlers.h"
#include "platform/dos/vectors.h"
#include "platform/doscrt/realmode.h"

extern "C" char __program_paragraphs[];  // platform/doscrt/com.ld

namespace process {
namespace {

// The load and execute parameter block (function 4B00h): environment 0
// gives the child a copy of this program's; no FCBs are passed.
struct [[gnu::packed]] ExecBlock {
  uint16_t environment;
  realmode::FarPointer commandTail;
  realmode::FarPointer firstFcb;
  realmode::FarPointer secondFcb;
};

// From DOS 3.0 on, the current program's prefix is the word at offset 10h of
// DOS's swappable data area (function 5D06h).
realmode::FarPointer CurrentPspWord() {
  realmode::Registers registers;
  registers.ax = 0x3000;
  realmode::Interrupt(0x21, registers);
  if (registers.al() < 3) return {};
  registers = {};
  registers.ax = 0x5D06;
  realmode::Interrupt(0x21, registers);
  if (registers.Carry()) return {};
  return {uint16_t(registers.si + 0x10), registers.ds};
}

}  // namespace

uint16_t ResizeOwnBlock(uint16_t paragraphs, uint16_t& largest) {
  realmode::Registers registers;
  registers.ax = 0x4A00;
  registers.bx = paragraphs;
  registers.es = realmode::OwnSegment();
  realmode::Interrupt(0x21, registers);
  if (!registers.Carry()) return 0;
  largest = registers.bx;
  return registers.ax;
}

// The image, .bss and stack, and the paragraph after them.
uint16_t ProgramImageParagraphs() { return uint16_t(realmode::Offset(__program_paragraphs) + 1); }

int LongestCommandTail() { return 126; }

// DOS points INT 22h, the address a program returns to, into this program
// when it has loaded a child: the first tick that finds its segment word
// changed is the first tick of the child.
void WatchChildStart() {
  ChildStartTerminateSegment = realmode::PeekWord(0, TERMINATE_ADDRESS_SEGMENT_WORD);
  ChildStartCurrentPsp = CurrentPspWord();
  ChildStartState = CHILD_START_WATCHING;
  dosvectors::Take(0x08, ChildStartHandler, ChildStartPrevious);
}

void StopWatchingChildStart() { dosvectors::GiveBack(0x08); }

bool ChildStartStamp(uint32_t& ticks) {
  if (ChildStartState != CHILD_START_TAKEN) return false;
  ticks = ChildStartTicks;
  return true;
}

uint16_t LoadAndExecute(const char* program, const uint8_t* commandTail) {
  static ExecBlock block;
  block = {0, {realmode::Offset(commandTail), realmode::OwnSegment()}, {}, {}};
  realmode::Registers registers;
  registers.ax = 0x4B00;
  registers.dx = realmode::Offset(program);
  registers.bx = realmode::Offset(&block);
  dosvectors::GiveBackEndVectors();
  realmode::Interrupt(0x21, registers);
  dosvectors::TakeEndVectors();
  // DOS leaves INT 22h pointing into this program after the child's end: a
  // later tick must not take it for the child's start.
  const uint16_t flags = realmode::SaveFlagsAndDisableInterrupts();
  if (ChildStartState == CHILD_START_WATCHING) ChildStartState = CHILD_START_CLOSED;
  realmode::RestoreFlags(flags);
  return registers.Carry() ? registers.ax : 0;
}

}  // namespace process
