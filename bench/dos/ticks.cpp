// TICKS: the time on the PC's own clock, for timing programs from a batch
// file. `TICKS /M` sets the timer's channel 0 to count down once per tick
// (mode 2; the BIOS leaves it in mode 3, whose count goes down twice per
// tick), at the same rate; `TICKS` then writes the BIOS tick count and the
// timer clocks of the tick begun, "ticks clocks" and CR LF, to the
// standard output: the time is ticks + clocks / 65536 ticks.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"

namespace {

constexpr uint16_t TimerControl = 0x43;
constexpr uint16_t TimerChannel0 = 0x40;
constexpr uint16_t InterruptController = 0x20;

}  // namespace

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  const std::string_view word = dostool::NextWord(rest);
  using namespace realmode;
  DisableInterrupts();
  if (word == "/M" || word == "/m") {
    OutByte(TimerControl, 0x34);  // channel 0, low then high byte, mode 2
    OutByte(TimerChannel0, 0);    // a count of 65536, the BIOS's rate
    OutByte(TimerChannel0, 0);
    EnableInterrupts();
    return 0;
  }
  OutByte(TimerControl, 0x00);  // latch channel 0's count
  const uint8_t low = InByte(TimerChannel0);
  const uint16_t count = uint16_t(InByte(TimerChannel0) << 8 | low);
  uint32_t ticks = uint32_t(PeekWord(0x40, 0x6E)) << 16 | PeekWord(0x40, 0x6C);
  OutByte(InterruptController, 0x0A);  // the next read gives the requests pending
  const bool tickPending = (InByte(InterruptController) & 1) != 0;
  EnableInterrupts();
  const uint16_t clocks = uint16_t(0 - count);
  // The count wrapped, but the tick it ended is still to be counted.
  if (tickPending && clocks < 0x8000) ++ticks;
  dostool::Line line;
  line.Unsigned(ticks) << ' ';
  line.Unsigned(clocks) << "\r\n";
  dostool::Write(1, line.View());
  return 0;
}
