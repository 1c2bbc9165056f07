/*
 * Lends the program's memory to a child process, runs it and stamps its start and finish in ticks.
 * InstallTickWatcher has to come before RunCommand, which asks for the child's first tick once the
 * child is done. Failures leave through FatalExit, and the exit chain then runs RemoveTickWatcher.
 */
#include "lapse/runcommand.h"

#include "lapse/fatalexit.h"
#include "platform/bios.h"
#include "platform/process.h"
#include "platform/runtime.h"

uint32_t StartTicks = 0;
bool StartTaken = false;
uint32_t FinishTicks = 0;

namespace {

constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t AllMemory = 0xF000;
ExitProcedure savedExitProc = nullptr;

struct ExecFailure {
  uint16_t code;
  const char* message;
};

constexpr ExecFailure ExecFailures[] = {
    {1, "Invalid function"}, {2, "COMSPEC not found"}, {8, "Not enough memory"},
    {10, "Bad environment"}, {11, "Bad format"},
};

const char* ExecFailureText(uint16_t code) {
  for (const ExecFailure& failure : ExecFailures) {
    if (failure.code == code) return failure.message;
  }
  return "Exec failure";
}

void ShrinkMemory() {
  uint16_t largest;
  if (process::ResizeOwnBlock(process::ProgramImageParagraphs(), largest) != 0) FatalExit("Min SETBLOCK error");
}

void RegrowMemory() {
  uint16_t largest = 0;
  // Asks for 61440 paragraphs, 960 KB; a refusal with code 8 sets largest, which the second call
  // then requests.
  uint16_t code = process::ResizeOwnBlock(AllMemory, largest);
  if (code == NotEnoughMemory) {
    if (process::ResizeOwnBlock(largest, largest) != 0) FatalExit("Max SETBLOCK error (2)");
  } else if (code != 0) {
    FatalExit("Max SETBLOCK error (1)");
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
