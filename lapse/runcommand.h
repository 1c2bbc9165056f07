#pragma once
// Runs the command line through the command processor and stamps its start
// and finish with the BIOS tick count.
#include <cstdint>

#include "lapse/countedstring.h"

// The tick count when the command processor had been started, and whether
// it was taken; the tick count when it had returned.
extern uint32_t StartTicks;
extern bool StartTaken;
extern uint32_t FinishTicks;

// Gives the command processor named by comspecText the memory LAPSE does not
// need, runs it with commandLine as its command tail (a CR is stored after
// the last character), takes the memory back and stamps the finish. Every
// failure ends the program through FatalExit with its message.
void RunCommand(CountedString& commandLine, const CountedString& comspecText);
