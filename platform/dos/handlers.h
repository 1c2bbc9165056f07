#pragma once
// The DOS backend's interrupt handlers (handlers.S): assembly stubs that run
// on whatever stack was interrupted, reach their data through CS:, and
// leave every register as they found it but for INT 24h's answer. Compiled
// code reads and writes that data as ordinary variables (CS = DS in the
// program); the constants it shares with them are in handlerconstants.h.
#include <cstdint>

#include "platform/dos/handlerconstants.h"
#include "platform/doscrt/realmode.h"

extern "C" {

// INT 1Ch: counts every timer tick, and passes none on to the handler it
// replaced.
void UserTickHandler();
extern volatile uint32_t UserTickCount;

// INT 1Bh while the console's Ctrl-Break handling is off: returns at once,
// so that only the keystroke 0000h the BIOS has stored reaches the program.
void BreakKeyHandler();

// INT 23h: unless the program is already ending, runs DosCtrlBreak (the end
// of the program through its exit chain) on the program's own stack.
// EndAsDosEndsACtrlBreak, called from that end, puts the registers DOS gave
// the handler back and returns to DOS asking it to end the program, as DOS
// ends any program on a Ctrl-C: exit type 1 (Ctrl-C), exit code 0.
void CtrlBreakHandler();
[[noreturn]] void DosCtrlBreak();
[[noreturn]] void EndAsDosEndsACtrlBreak();
extern volatile uint8_t EndingBegun;      // non-zero: a Ctrl-C is ignored
extern volatile uint16_t CtrlBreakFrame;  // non-zero while a Ctrl-C ends the program

// INT 24h: fails the DOS call that met a critical error, so that it returns
// with the carry set and an error code (13h + the code DOS gives in DI:
// 19 "Disk is write-protected" to 31 "General failure"). Where DOS offers
// the answer "fail" (3.1 and later, when AH allows it) it is given;
// otherwise the handler returns to the program past DOS itself.
void CriticalErrorHandler();
extern uint8_t CriticalErrorCanFail;  // non-zero from DOS 3.1 on

// INT 08h: once a child runs, takes the BIOS tick count as it stood before
// this tick; then goes on to the handler it replaced. A child runs when the
// segment word of the INT 22h vector differs from the one saved (DOS points
// it into this program when it has loaded a child), or when DOS's current
// program, the word at ChildStartCurrentPsp, is another than this one.
// DOSBox's own command processor, the child, starts its program from the
// same place as the one that started this program, so the segment word
// comes back to the saved one before a tick can see it change.
void ChildStartHandler();
extern volatile uint8_t ChildStartState;  // CHILD_START_WATCHING, _TAKEN or _CLOSED (handlerconstants.h)
extern volatile uint16_t ChildStartTerminateSegment;
extern realmode::FarPointer ChildStartCurrentPsp;  // segment 0: DOS keeps it nowhere known
extern volatile uint32_t ChildStartTicks;
extern realmode::FarPointer ChildStartPrevious;

}  // extern "C"
