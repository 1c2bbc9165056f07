#include "lapse/runcommand.h"

#include "lapse/fatalexit.h"
#include "platform/bios.h"
#include "platform/process.h"

uint32_t StartTicks = 0;
bool StartTaken = false;
uint32_t FinishTicks = 0;

namespace {

constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t AllMemory = 0xF000;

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

void TickWatcher() {
  if (StartTaken) return;
  StartTicks = bios::TickCount();
  StartTaken = true;
}

void ShrinkMemory() {
  uint16_t largest;
  if (process::ResizeOwnBlock(process::ProgramImageParagraphs(), largest) != 0) FatalExit("Min SETBLOCK error");
}

void RegrowMemory() {
  uint16_t largest = 0;
  uint16_t code = process::ResizeOwnBlock(AllMemory, largest);
  if (code == NotEnoughMemory) {
    if (process::ResizeOwnBlock(largest, largest) != 0) FatalExit("Max SETBLOCK error (2)");
  } else if (code != 0) {
    FatalExit("Max SETBLOCK error (1)");
  }
}

}  // namespace

void RunCommand(CountedString& commandLine, const CountedString& comspecText) {
  ShrinkMemory();
  commandLine.Chars()[commandLine.Length()] = '\r';  // the end of a DOS command tail
  uint16_t result = process::LoadAndExecute(comspecText.Chars(), commandLine.CountedBytes(), TickWatcher);
  RegrowMemory();
  if (result != 0) FatalExit(ExecFailureText(result));
  FinishTicks = bios::TickCount();
}
