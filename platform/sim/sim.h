#pragma once
// The simulated machine behind the platform layer, for unit tests: a DOS
// version and multitasker that tests choose, a clock that tests move, a
// keyboard queue, a console that records what it was asked to do, and
// standard handles held in memory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios.h"
#include "platform/core/textconventions.h"
#include "platform/dosservices.h"

namespace sim {

// A fresh machine: DOS 6.22 without a multitasker, 25 by 80 screen, the
// clock at 25 July 1995 12:00:00.00, no keys, empty handles, no exit
// procedures, Output bound to the console.
void Reset();

// Runs a program's code: the exit status when it ends through Halt or the
// run-time error stop, -1 when it returns, -2 when it waits for a keystroke
// and none is queued.
int Run(const std::function<void()>& program);

// DOS and the multitaskers.
void SetDosVersion(uint8_t major, uint8_t minor);
void SetDesqViewAnswer(uint8_t al);
void SetWindowsAnswer(uint16_t ax);
struct IdleCalls {
  int dosIdle = 0;       // INT 28h
  int releaseSlice = 0;  // INT 2Fh AX 1680h
  int desqViewPause = 0; // INT 15h AX 1000h
};
IdleCalls Idle();

// The clock. Each idle call lets one tick pass, as a multitasker would;
// the user tick counts the ticks that pass while it is hooked.
void SetClock(dos::Date date, dos::Time time);
void AdvanceTicks(uint32_t ticks);
bool UserTickHooked();

// The text conventions of the run, as a host's settings decide them at the
// start; DOS's after Reset.
void SetTextConventions(const TextConventions& conventions);

// The screen as the BIOS data area reports it.
void SetScreen(uint8_t columns, uint16_t pageBytes);

// The keyboard; `canDeliver` false stands for an input at its end.
void PushKey(uint8_t character, uint8_t scanCode = 0);
// A key pressed while the program waits: it joins the queue once the
// program has found the keyboard empty `polls` times.
void PushKeyAfterPolls(int polls, uint8_t character, uint8_t scanCode = 0);
void SetKeyboardCanDeliver(bool canDeliver);
// Whether a poll that finds no key lets one tick pass, as the clock of a
// real machine runs on while a program polls; off after Reset.
void LetTimePassWhilePolling(bool passes);
int KeysWaiting();

// The standard handles: input bytes, output bytes, a failing handle. A read
// of the input gives at most `readSize` bytes (0: all it is asked for), as a
// pipe hands on what has come so far.
void SetInput(std::string_view bytes, size_t readSize = 0);
std::string HandleOutput(int handle);
void FailWrites(int handle, int hostError);
void FailReads(int handle, int hostError);

// What the console was asked to do, in order: text as written, operations
// as markers: <CLS>, <GOTO col,row>, <CLREOL>, <WINDOW l,t,r,b>,
// <TONE hz,ms>.
std::string ConsoleLog();
void ClearConsoleLog();
bool ConsoleCheckBreak();

}  // namespace sim

namespace sim {

// Memory: bytes laid out at segment:offset, all else zero. Reset clears it
// and sets the program's own PSP segment to 1000h.
void SetOwnPsp(uint16_t segment);
void PokeBytes(uint16_t segment, uint16_t offset, std::string_view bytes);
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value);
std::string PeekBytes(uint16_t segment, uint16_t offset, size_t count);

}  // namespace sim

namespace sim {

// Child programs. Resizes of the program's own block are answered in the
// order queued (success once none is left) and recorded; the next load and
// execute gives the error code set, and when that is 0 the child starts at
// the clock's present tick and runs for the ticks set: while the child's
// start is watched, it is stamped with that tick, unless it runs none.
struct ResizeAnswer {
  uint16_t error;
  uint16_t largest;  // told with error 8
};
void QueueResizeAnswer(ResizeAnswer answer);
std::vector<uint16_t> ResizeRequests();
void SetExecOutcome(uint16_t error, uint32_t runTicks);
struct ExecCall {
  int count = 0;         // load and execute calls so far
  std::string program;   // the path of the last call
  std::string tail;      // its command tail: count byte, characters, CR
};
ExecCall LastExec();
bool ChildStartWatched();
// The longest command tail a child takes: 255 unless set (126: DOS's).
void SetLongestCommandTail(int characters);

}  // namespace sim
