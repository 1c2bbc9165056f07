// ENDS how: a program of the suite's DOS backend (the platform layer's
// start, its exit chain and the vectors it takes) that ends as `how` says,
// for the tests of what each end gives back. It takes INT 1Ch, and its exit
// procedure writes "exit chain" and CR LF to handle 1.
//
//   CTRLC  raises INT 23h, as DOS does when it has met a Ctrl-C, and plays
//          DOS's part when the handler returns: "DOS ends it" and CR LF
//          to handle 1 and exit code 0 when it asked DOS to end the
//          program (RETF with the carry set), "went on" and 1 otherwise
//   FAIL   raises INT 24h as DOS does for a write to drive A: that is not
//          ready, with the answer "fail" allowed; writes "answer n" (the AL
//          the handler returned) and CR LF to handle 1, then ends with 0
//   HALT   ends with exit code 7
#include <string_view>

#include "platform/bios.h"
#include "platform/core/commandtail.h"
#include "platform/doshandle.h"
#include "platform/core/runtime.h"
#include "platform/doscrt/realmode.h"

namespace {

ExitProcedure previousExitProc;

void WriteLine(std::string_view text) {
  dos::WriteHandle(1, text.data(), text.size());
  dos::WriteHandle(1, "\r\n", 2);
}

void ExitChain() {
  WriteLine("exit chain");
  ExitProc = previousExitProc;
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  bios::HookUserTick();
  previousExitProc = ExitProc;
  ExitProc = ExitChain;

  Text how = CommandTail();
  while (!how.Empty() && how.At(1) == ' ') how.Delete(1, 1);
  if (how == "CTRLC") {
    // The handler returns by IRET (go on) or by RETF, which leaves the flags
    // on the stack, with the carry set to end the program.
    uint8_t carry;
    uint16_t flagsLeft;
    asm volatile(
        "movw %%sp, %%bx\n\t"
        "int $0x23\n\t"
        "setc %0\n\t"
        "movw %%bx, %1\n\t"
        "subw %%sp, %1\n\t"
        "movw %%bx, %%sp"
        : "=q"(carry), "=r"(flagsLeft)
        :
        : "bx", "memory", "cc");
    if (carry != 0 && flagsLeft == 2) {
      WriteLine("DOS ends it");
      realmode::Registers end;
      end.ax = 0x4C00;
      realmode::Interrupt(0x21, end);
    }
    WriteLine("went on");
    Halt(1);
  }
  if (how == "FAIL") {
    realmode::Registers registers;
    registers.ax = 0x3900;  // a write to drive 0; fail, retry and ignore allowed
    registers.di = 0x0002;  // drive not ready
    realmode::Interrupt(0x24, registers);
    const char answer[] = {'a', 'n', 's', 'w', 'e', 'r', ' ', char('0' + registers.al()), 0};
    WriteLine(answer);
    Halt(0);
  }
  Halt(7);
}
