#include "lapse/runcommand.h"

#include "lapse/fatalexit.h"
#include "platform/bios.h"
#include "platform/core/runtime.h"
#include "platform/process.h"

// Texts as string_view literals, whose length the compiler knows: the
// freestanding DOS build would count a plain literal's at run time.
using namespace std::string_view_literals;

uint32_t StartTicks = 0;
bool StartTaken = false;
uint32_t FinishTicks = 0;

namespace {

constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t AllMemory = 0xF000;
ExitProcedure savedExitProc = nullptr;

struct ExecFailure {
  uint16_t code;
  std::string_view message;
};

constexpr ExecFailure ExecFailures[] = {
    {1, "Invalid function"sv}, {2, "COMSPEC not found"sv}, {8, "Not enough memory"sv},
    {10, "Bad environment"sv}, {11, "Bad format"sv},
};

std::string_view ExecFailureText(uint16_t code) {
  for (const ExecFailure& failure : ExecFailures) {
    if (failure.code == code) return failure.message;
  }
  return "Exec failure"sv;
}

void ShrinkMemory() {
  uint16_t largest;
  if (process::ResizeOwnBlock(process::ProgramImageParagraphs(), largest) != 0) FatalExit("Min SETBLOCK error"sv);
}

void RegrowMemory() {
  uint16_t largest = 0;
  uint16_t code = process::ResizeOwnBlock(AllMemory, largest);
  if (code == NotEnoughMemory) {
    if (process::ResizeOwnBlock(largest, largest) != 0) FatalExit("Max SETBLOCK error (2)"sv);
  } else if (code != 0) {
    FatalExit("Max SETBLOCK error (1)"sv);
  }
}

}  // namespace

void InstallTickWatcher() {
  process::WatchChildStart();
  // Call this once: a second call would save RemoveTickWatcher as its own successor in the chain.
  savedExitProc = ExitProc;
  ExitProc = RemoveTickWatcher;
}

void RemoveTickWatcher() {
  process::StopWatchingChildStart();
  ExitProc = savedExitProc;
}

void RunCommand(CountedString& commandLine, const CountedString& comspecText) {
  // A command cut short would run as something else than typed.
  if (commandLine.Length() > process::LongestCommandTail()) FatalExit(CommandTooLong);
  ShrinkMemory();
  // The CR replaces the zero byte and is not counted in the length, so the text is not
  // zero-terminated from here on.
  commandLine.Chars()[commandLine.Length()] = '\r';  // the end of a DOS command tail
  uint16_t result = process::LoadAndExecute(comspecText.Chars(), commandLine.CountedBytes());
  StartTaken = process::ChildStartStamp(StartTicks);
  // The memory is taken back before the result is checked, so this happens after a failed load
  // too.
  RegrowMemory();
  if (result != 0) FatalExit(ExecFailureText(result));
  FinishTicks = bios::TickCount();
  // It ran for less than a tick, so its start is its finish.
  if (!StartTaken) StartTicks = FinishTicks;
}
