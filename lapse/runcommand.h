#pragma once
// Runs the command line through the command processor and stamps its start
// and finish with the BIOS tick count.
#include <cstdint>
#include <string_view>

#include "lapse/countedstring.h"

// The refusal of a command that a command tail could not hold whole.
constexpr std::string_view CommandTooLong = "Command line too long: nothing run";

// The tick count at the first tick after the command processor had been
// loaded, and whether one came while it ran; the tick count when it had
// returned. A command processor that returned before that first tick is
// taken to have started when it finished.
extern uint32_t StartTicks;
extern bool StartTaken;
extern uint32_t FinishTicks;

// Start-up: the watch for the command processor's first tick, which
// RemoveTickWatcher ends at every end of the program, through the exit
// chain.
void InstallTickWatcher();
void RemoveTickWatcher();

// Gives the command processor named by comspecText the memory LAPSE does not
// need, runs it with commandLine as its command tail (a CR is stored after
// the last character), takes the memory back and stamps the finish. A
// command line longer than a child's command tail holds is refused, never
// run cut short. Every failure ends the program through FatalExit with its
// message.
void RunCommand(CountedString& commandLine, const CountedString& comspecText);
