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
//          ready, with the answer "fail" allowed, on the stack as DOS lays
//          it out: from the top, the return into DOS, the program's AX BX
//          CX DX SI DI BP DS ES at its INT 21h, and that INT 21h's return.
//          Writes to handle 1, with CR LF, "answer n" where the handler
//          answered DOS (n its AL), or where it returned past DOS to the
//          program (DOS 2, which has no "fail"): "past DOS: AX x", whether
//          the carry is set, whether BX to DI are as at the call, and
//          whether the stack is as before the call; then ends with 0
//   HALT   ends with exit code 7
#include <string_view>

#include "platform/bios.h"
#include "platform/core/commandtail.h"
#include "platform/doshandle.h"
#include "platform/core/runtime.h"
#include "platform/doscrt/realmode.h"

namespace {

ExitProcedure previousExitProc;

// What the critical-error handler returned to: DOS (answered, with AL) or
// the program past DOS (its registers then); the stack pointer before the
// frame and after the return.
struct CriticalErrorReturn {
  uint16_t ax, bx, cx, dx, si, di, flags;
  uint16_t stackBefore, stackAfter;
  uint8_t answered, answer;
};
CriticalErrorReturn returned;

// The program's registers at its INT 21h in the frame, told apart from
// whatever a handler might leave.
constexpr uint16_t CallBx = 0x2222, CallCx = 0x3333, CallDx = 0x4444, CallSi = 0x5555, CallDi = 0x6666;

void WriteLine(std::string_view text) {
  dos::WriteHandle(1, text.data(), text.size());
  dos::WriteHandle(1, "\r\n", 2);
}

void ExitChain() {
  WriteLine("exit chain");
  ExitProc = previousExitProc;
}

void RaiseCriticalErrorOnDosFrame() {
  asm volatile(
      "pushal\n\t"
      "movw %%sp, %c[before]\n\t"
      // The return of the program's INT 21h, then its registers at the call,
      // AX on top.
      "pushfw\n\t"
      "pushw %%cs\n\t"
      "pushw $.Lpast_dos%=\n\t"
      "pushw %%es\n\t"
      "pushw %%ds\n\t"
      "pushw %%bp\n\t"
      "pushw %[di]\n\t"
      "pushw %[si]\n\t"
      "pushw %[dx]\n\t"
      "pushw %[cx]\n\t"
      "pushw %[bx]\n\t"
      "pushw $0x1111\n\t"  // AX, which the error takes the place of
      // DOS's own registers for the handler: a write, "fail" allowed (AH),
      // to drive 0 (AL), not ready (DI); INT pushes the return into DOS.
      "movw $0x3900, %%ax\n\t"
      "movw $0x0002, %%di\n\t"
      "int $0x24\n\t"
      "movb $1, %c[answered]\n\t"
      "movb %%al, %c[answer]\n\t"
      "addw $24, %%sp\n\t"  // the frame, which DOS would take off
      "jmp .Lreturned%=\n"
      ".Lpast_dos%=:\n\t"
      "pushfw\n\t"
      "popw %c[flags]\n\t"
      "movw %%ax, %c[ax]\n\t"
      "movw %%bx, %c[bxOut]\n\t"
      "movw %%cx, %c[cxOut]\n\t"
      "movw %%dx, %c[dxOut]\n\t"
      "movw %%si, %c[siOut]\n\t"
      "movw %%di, %c[diOut]\n"
      ".Lreturned%=:\n\t"
      "movw %%sp, %c[after]\n\t"
      "popal"
      :
      : [before] "i"(&returned.stackBefore), [after] "i"(&returned.stackAfter),
        [answered] "i"(&returned.answered), [answer] "i"(&returned.answer), [flags] "i"(&returned.flags),
        [ax] "i"(&returned.ax), [bxOut] "i"(&returned.bx), [cxOut] "i"(&returned.cx), [dxOut] "i"(&returned.dx),
        [siOut] "i"(&returned.si), [diOut] "i"(&returned.di), [bx] "i"(CallBx), [cx] "i"(CallCx),
        [dx] "i"(CallDx), [si] "i"(CallSi), [di] "i"(CallDi)
      : "memory", "cc");
}

char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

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
    RaiseCriticalErrorOnDosFrame();
    if (returned.answered != 0) {
      const char answer[] = {'a', 'n', 's', 'w', 'e', 'r', ' ', char('0' + returned.answer), 0};
      WriteLine(answer);
      Halt(0);
    }
    const char ax[] = {HexDigit(returned.ax >> 12), HexDigit(returned.ax >> 8), HexDigit(returned.ax >> 4),
                       HexDigit(returned.ax), 0};
    Text line("past DOS: AX ");
    line.Append(ax);
    line.Append((returned.flags & 1) != 0 ? ", carry set" : ", carry clear");
    const bool kept = returned.bx == CallBx && returned.cx == CallCx && returned.dx == CallDx &&
                      returned.si == CallSi && returned.di == CallDi;
    line.Append(kept ? ", registers as at the call" : ", registers changed");
    line.Append(returned.stackAfter == returned.stackBefore ? ", stack as before" : ", stack moved");
    WriteLine(line.View());
    Halt(0);
  }
  Halt(7);
}
