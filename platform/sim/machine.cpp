/*
 * Answers the backend, console, BIOS and DOS calls of a program under test from one global
 * Machine, which the sim functions set up and read back. Reset gives a known state before a test,
 * and Run then executes the program's code. Time stands still unless ticks are added: by
 * AdvanceTicks, by an idle call or, when switched on, by a keyboard poll that finds no key. The
 * program ends by an exception that Run catches, so the test goes on and can still look at the
 * machine.
 */
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"
#include "platform/dosservices.h"
#include "platform/hosted/argumenttail.h"
#include "platform/hosted/streamtext.h"
#include "platform/sim/sim.h"

namespace {

// Carries the exit status up to Run. It does not derive from std::exception, so a handler for that
// type lets it pass.
struct ProgramEnded {
  int status;
};

struct Machine {
  dos::Version version{6, 22};
  uint8_t desqViewAnswer = 0xFF;
  uint16_t windowsAnswer = 0x160A;
  sim::IdleCalls idle;
  // The DOS break flag, which dos::SetBreakCheck changes; checkBreak below is the console's own,
  // and neither follows the other.
  bool breakCheck = false;
  bool checkBreak = true;
  // The clock: a day number of the start date plus ticks since its midnight.
  dos::Date startDate{1995, 7, 25};
  // Not reduced at midnight: it may exceed a day, and CurrentDate turns the whole days into a
  // later date.
  uint64_t ticks = 0;  // ticks since midnight of startDate
  bool userTickHooked = false;
  uint64_t userTicks = 0;  // counted while the user tick is hooked
  uint8_t columns = 80;
  uint16_t pageBytes = 4096;
  uint16_t cursorShape = 0x0607;
  std::deque<bios::Keystroke> keys;
  struct LaterKey {
    // Empty polls still to come before the key arrives. Only the front entry counts down, so the
    // waits of several keys follow one another: with 2 and then 3, the first key is there at the
    // third poll, and the second needs three more empty polls after the first is taken.
    int polls;
    bios::Keystroke key;
  };
  std::deque<LaterKey> laterKeys;
  bool canDeliver = true;
  bool timePassesWhilePolling = false;
  std::string input;
  size_t inputPos = 0;
  size_t readSize = 0;
  // This array and the two error arrays are indexed by handle, 0 to 2; the sim functions do not
  // check the number, so callers must keep to that range.
  std::string handles[3];
  // Host errno values, 0 for none. An error stays in force for every later call on its handle
  // until it is set to 0 or the machine is reset.
  int writeError[3] = {0, 0, 0};
  int readError[3] = {0, 0, 0};
  std::string console;
};

Machine machine;

constexpr uint64_t TicksPerDay = bios::TicksPerDay;

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : days[month - 1];
}

// The date and the tick of the day the clock stands at now.
dos::Date CurrentDate(uint64_t& tickOfDay) {
  dos::Date d = machine.startDate;
  uint64_t t = machine.ticks;
  while (t >= TicksPerDay) {
    t -= TicksPerDay;
    // The day is raised first and then compared, so with 28 February 1996 one day on gives 29
    // February, and a second gives 30, which is above 29 and becomes 1 March.
    if (++d.day > DaysIn(d.year, d.month)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  tickOfDay = t;
  return d;
}

void Log(const std::string& s) { machine.console += s; }

// Goes through AdvanceTicks so that a hooked user tick counts this tick too.
void PassOneTick() { sim::AdvanceTicks(1); }

}  // namespace

namespace sim {

// State kept outside Machine is not covered by assigning a new Machine, so Reset has to call these
// as well.
void ResetMemory();
void ResetProcess();

void Reset() {
  machine = Machine{};
  hosted::SetTextConventions({});
  ResetMemory();
  ResetProcess();
  ExitProc = nullptr;
  ExitCode = 0;
  Output.BindToConsole();
  Input = TextInput{};
}

// Leaves the machine as the program left it, so output and idle counts can be read afterwards and
// a second Run carries on from there. Other exceptions pass through to the caller.
int Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramEnded& end) {
    return end.status;
  }
  return -1;
}

void SetDosVersion(uint8_t major, uint8_t minor) { machine.version = {major, minor}; }
void SetDesqViewAnswer(uint8_t al) { machine.desqViewAnswer = al; }
void SetWindowsAnswer(uint16_t ax) { machine.windowsAnswer = ax; }
IdleCalls Idle() { return machine.idle; }

void SetClock(dos::Date date, dos::Time time) {
  machine.startDate = date;
  uint64_t hundredths = ((time.hour * 60ULL + time.minute) * 60ULL + time.second) * 100ULL + time.hundredths;
  // Multiplies before dividing to keep precision, and rounds down to a whole tick, so GetTime may
  // read slightly earlier than the time set: 00:00:01.00 is 100 hundredths, 18 ticks, and reads
  // back as 00:00:00.98.
  machine.ticks = hundredths * TicksPerDay / 8'640'000ULL;
}

void AdvanceTicks(uint32_t ticks) {
  machine.ticks += ticks;
  if (machine.userTickHooked) machine.userTicks += ticks;
}

void SetScreen(uint8_t columns, uint16_t pageBytes) {
  machine.columns = columns;
  machine.pageBytes = pageBytes;
}

void PushKey(uint8_t character, uint8_t scanCode) { machine.keys.push_back({character, scanCode}); }
void PushKeyAfterPolls(int polls, uint8_t character, uint8_t scanCode) {
  machine.laterKeys.push_back({polls, {character, scanCode}});
}
void SetKeyboardCanDeliver(bool canDeliver) { machine.canDeliver = canDeliver; }
void LetTimePassWhilePolling(bool passes) { machine.timePassesWhilePolling = passes; }
int KeysWaiting() { return int(machine.keys.size()); }

void SetInput(std::string_view bytes, size_t readSize) {
  machine.input = std::string(bytes);
  machine.inputPos = 0;
  machine.readSize = readSize;
}

void SetTextConventions(const TextConventions& conventions) { hosted::SetTextConventions(conventions); }
std::string HandleOutput(int handle) { return machine.handles[handle]; }
void FailWrites(int handle, int hostError) { machine.writeError[handle] = hostError; }
void FailReads(int handle, int hostError) { machine.readError[handle] = hostError; }

std::string ConsoleLog() { return machine.console; }
void ClearConsoleLog() { machine.console.clear(); }
bool ConsoleCheckBreak() { return machine.checkBreak; }
bool UserTickHooked() { return machine.userTickHooked; }

}  // namespace sim

namespace backend {

// Failures come back as negated errno values, and 0 means the end of the input. A read error that
// is set takes precedence over input still unread.
long Read(int handle, void* buffer, size_t n) {
  if (handle != 0) return -EBADF;
  if (machine.readError[0]) return -machine.readError[0];
  size_t take = std::min(n, machine.input.size() - machine.inputPos);
  if (machine.readSize > 0) take = std::min(take, machine.readSize);
  std::memcpy(buffer, machine.input.data() + machine.inputPos, take);
  machine.inputPos += take;
  return long(take);
}

long Write(int handle, const void* buffer, size_t n) {
  // Must come before the arrays are indexed; only the two output handles can be written.
  if (handle < 1 || handle > 2) return -EBADF;
  if (machine.writeError[handle]) return -machine.writeError[handle];
  machine.handles[handle].append(static_cast<const char*>(buffer), n);
  return long(n);
}

void FillCommandTail() { hosted::AppendArgumentsToCommandTail(); }
bool AnswersHelpAndVersion() { return false; }
const char* ErrorText(int error) { return std::strerror(error); }
void Start() {}
void BeginEnd() {}
void RestoreConsole() {}
// Does not return: the exception unwinds the program's stack up to Run.
void Exit(int status) { throw ProgramEnded{status}; }
// Follows the shells' convention for a death by signal: signal 2 gives status 130.
void ExitBySignal(int signal) { Exit(128 + signal); }

}  // namespace backend

namespace console {

// Text is logged unescaped, so a program that writes "<CLS>" itself leaves the same log as
// ClearScreen.
void Write(std::string_view bytes) { Log(std::string(bytes)); }
void ClearScreen() { Log("<CLS>"); }
void GotoXY(int column, int row) { Log("<GOTO " + std::to_string(column) + "," + std::to_string(row) + ">"); }
void ClearToEndOfLine() { Log("<CLREOL>"); }
void SetWindow(int left, int top, int right, int bottom) {
  Log("<WINDOW " + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
      std::to_string(bottom) + ">");
}
void SetCheckBreak(bool on) { machine.checkBreak = on; }
void Tone(int hertz, int milliseconds) {
  Log("<TONE " + std::to_string(hertz) + "," + std::to_string(milliseconds) + ">");
}


}  // namespace console

namespace bios {

uint8_t ScreenColumns() { return machine.columns; }
uint16_t VideoPageBytes() { return machine.pageBytes; }
// Only the tick within the day, so it falls back to 0 at midnight while machine.ticks goes on
// rising.
uint32_t TickCount() {
  uint64_t tickOfDay;
  CurrentDate(tickOfDay);
  return uint32_t(tickOfDay);
}
// Does not clear the count: hooking again goes on from the earlier value.
void HookUserTick() { machine.userTickHooked = true; }
void UnhookUserTick() { machine.userTickHooked = false; }
uint32_t UserTicks() { return uint32_t(machine.userTicks); }
uint16_t CursorShape() { return machine.cursorShape; }
void SetCursorShape(uint16_t shape) { machine.cursorShape = shape; }
void SpeakerOff() {}
// A poll changes the machine: it may count down the next later key, let a tick pass or move a key
// that is due into the queue. Later keys are looked at only once the queue is empty.
bool KeystrokeWaiting() {
  if (machine.keys.empty() && !machine.laterKeys.empty()) {
    if (machine.laterKeys.front().polls > 0) {
      --machine.laterKeys.front().polls;
      if (machine.timePassesWhilePolling) PassOneTick();
      return false;
    }
    machine.keys.push_back(machine.laterKeys.front().key);
    machine.laterKeys.pop_front();
  }
  // Reached with an empty queue only when no later key is left either.
  if (machine.keys.empty() && machine.timePassesWhilePolling) PassOneTick();
  return !machine.keys.empty();
}
Keystroke ReadKeystroke() {
  // A blocking read does not count polls: it takes the next later key at once, whatever its count,
  // and no tick passes.
  if (machine.keys.empty() && !machine.laterKeys.empty()) {  // the wait ends when it comes
    machine.keys.push_back(machine.laterKeys.front().key);
    machine.laterKeys.pop_front();
  }
  if (machine.keys.empty()) throw ProgramEnded{-2};  // it would wait for ever
  Keystroke k = machine.keys.front();
  machine.keys.pop_front();
  return k;
}
// Keys still queued or due count even when delivery is switched off, so the input ends only after
// its last key.
bool KeyboardCanDeliver() { return machine.canDeliver || !machine.keys.empty() || !machine.laterKeys.empty(); }
int KeyboardFailure() { return 0; }  // a PC's keyboard never fails
void DiscardWaitingInput() {}

}  // namespace bios

namespace dos {

Version GetVersion() { return machine.version; }
Date GetDate() {
  uint64_t tickOfDay;
  return CurrentDate(tickOfDay);
}
Time GetTime() {
  uint64_t tickOfDay;
  CurrentDate(tickOfDay);
  // The reverse of SetClock: 786520 ticks are 4320000 hundredths, and at 360000 to the hour that
  // is 12:00:00.00.
  uint64_t hundredths = tickOfDay * 8'640'000ULL / TicksPerDay;
  return {uint8_t(hundredths / 360000), uint8_t(hundredths / 6000 % 60), uint8_t(hundredths / 100 % 60),
          uint8_t(hundredths % 100)};
}
bool GetBreakCheck() { return machine.breakCheck; }
void SetBreakCheck(bool on) { machine.breakCheck = on; }
uint8_t DesqViewCheck() { return machine.desqViewAnswer; }
uint16_t WindowsVersionQuery() { return machine.windowsAnswer; }
// The tick that passes here lets a loop that idles until a given time come to its end.
void DosIdle() {
  ++machine.idle.dosIdle;
  PassOneTick();
}
void ReleaseCurrentTimeSlice() {
  ++machine.idle.releaseSlice;
  PassOneTick();
}
void DesqViewPause() {
  ++machine.idle.desqViewPause;
  PassOneTick();
}

}  // namespace dos
