#pragma once
// What a backend of the platform layer provides to the layer's own
// backend-independent code. Modules above the layer never include this.
//
// Implemented for each backend in:
//   POSIX:     platform/posix/backend.cpp
//   Windows:   platform/windows/backend.cpp
//   DOS:       platform/dos/backend.cpp
//   simulated: platform/sim/machine.cpp
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace backend {

// Reads or writes up to n bytes on a standard handle (0, 1, 2). Returns the
// count moved, or a negative host error number.
long Read(int handle, void* buffer, size_t n);
long Write(int handle, const void* buffer, size_t n);

// Fills the command tail through AppendToCommandTail, at its first use: the
// command line as typed after the program's name where the host keeps one,
// else the program's arguments.
void FillCommandTail();

// Whether the host's programs answer --help and --version, as POSIX's do.
bool AnswersHelpAndVersion();

// The host's text for an error number.
const char* ErrorText(int error);

// Called once by StartProgram, before any module starts: decides the
// text conventions of the run among the rest of the host's set-up.
void Start();

// Called first at every end: a signal that arrives from now on no longer
// interrupts the exit chain.
void BeginEnd();

// Puts the terminal back as it was found (modes, cursor), and gives input
// the keyboard read ahead back where the host can; async-signal-safe.
void RestoreConsole();

// Ends the process with the status; the exit chain has run.
[[noreturn]] void Exit(int status);

// Ends the process by the signal with its default action (a core dump where
// that is the signal's), so that the parent sees the signal, and 128 + the
// signal as a shell's status; a host without signals ends with 128 + the
// signal as its status. The exit chain has run.
#ifdef DOS_REAL_MODE
[[noreturn, gnu::always_inline]] inline void ExitBySignal(int signal) { Exit(128 + signal); }
#else
[[noreturn]] void ExitBySignal(int signal);
#endif

}  // namespace backend

// The end of the program on a signal from outside, for the backend's signal
// handler: the exit chain, the console restored, the end by the signal.
[[noreturn]] void EndOnSignal(int signal);

// For the backend's FillCommandTail: appends to the command tail; what does
// not fit its capacity is left out and the tail marked as overflowed.
void AppendToCommandTail(std::string_view s);
