#include "platform/bios.h"

#include "platform/dos/handlerconstants.h"
#include "platform/dos/handlers.h"
#include "platform/dos/vectors.h"
#include "platform/doscrt/realmode.h"

namespace bios {
namespace {

constexpr uint16_t BiosData = BIOS_DATA_SEGMENT;
constexpr uint16_t SpeakerPort = 0x61;
constexpr uint8_t SpeakerBits = 0x03;  // the timer's gate to the speaker, and its data
constexpr uint16_t ZeroFlag = 0x40;

realmode::FarPointer userTickPrevious;

}  // namespace

uint8_t ScreenColumns() { return realmode::PeekByte(BiosData, 0x4A); }
uint16_t VideoPageBytes() { return realmode::PeekWord(BiosData, 0x4C); }

// Both words at one instant: the timer interrupt counts between them.
uint32_t TickCount() {
  const uint16_t flags = realmode::SaveFlagsAndDisableInterrupts();
  const uint32_t low = realmode::PeekWord(BiosData, BIOS_TICK_COUNT);
  const uint32_t high = realmode::PeekWord(BiosData, BIOS_TICK_COUNT + 2);
  realmode::RestoreFlags(flags);
  return high << 16 | low;
}

void HookUserTick() { dosvectors::Take(0x1C, UserTickHandler, userTickPrevious); }
void UnhookUserTick() { dosvectors::GiveBack(0x1C); }
uint32_t UserTicks() { return UserTickCount; }

uint16_t CursorShape() { return realmode::PeekWord(BiosData, 0x60); }

void SetCursorShape(uint16_t shape) {
  realmode::Registers registers;
  registers.ax = 0x0100;
  registers.cx = shape;
  realmode::Interrupt(0x10, registers);
}

// The port's other bits control other hardware, so they are written back as read.
void SpeakerOff() { realmode::OutByte(SpeakerPort, realmode::InByte(SpeakerPort) & ~SpeakerBits); }

bool KeystrokeWaiting() {
  realmode::Registers registers;
  registers.ax = 0x0100;
  realmode::Interrupt(0x16, registers);
  // The BIOS sets the zero flag when no key waits; a waiting key stays in its buffer for
  // ReadKeystroke.
  return (registers.flags & ZeroFlag) == 0;
}

Keystroke ReadKeystroke() {
  realmode::Registers registers;
  registers.ax = 0x0000;
  realmode::Interrupt(0x16, registers);
  return {registers.al(), registers.ah()};
}

}  // namespace bios
