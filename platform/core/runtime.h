#pragma once
// Program start and every end of a program: the chain of exit procedures,
// halting with an exit code, and the run-time error stop.
#include <cstdint>

using ExitProcedure = void (*)();

// The current exit procedure. A unit that needs clean-up saves this value,
// installs its own procedure, and puts the saved one back from inside it; at
// every end the run-time calls the current procedure until none is left, so
// the chain runs last-installed first. Exit procedures may also run from a
// signal handler and must do only async-signal-safe work.
extern ExitProcedure ExitProc;

// The exit code the program ends with; exit procedures may read it.
extern uint8_t ExitCode;

// Opens the console and the standard text streams and arranges that every
// signal whose default action ends the process ends the program through the
// exit chain, and then by that signal (status 128 + signal), and that a
// stop gives the terminal back until the program goes on. The first call of
// every program.
void StartProgram(int argc, char** argv);

// On POSIX, --help or --version as the program's only argument is answered
// as every program there answers it, on the standard output with exit code
// 0: writeHelp writes the help to Output, which is bound to the standard
// output for it; the version is one line, "name (DOS batch utilities)
// version". Any other command line, and every one on the other hosts,
// returns at once: the command tail is read as DOS reads it.
#ifdef DOS_REAL_MODE
inline void AnswerHostOptions(const char*, void (*)()) {}
#else
void AnswerHostOptions(const char* name, void (*writeHelp)());
#endif

// The arguments StartProgram was given, for the command tail.
int ProgramArgumentCount();
const char* ProgramArgument(int index);

// Runs the exit chain, writes out the output stream and ends the process.
[[noreturn]] void Halt(uint8_t code);

// How Halt writes out the output stream: installed by the stream when it is
// first bound to a handle (the console needs no writing out), so that a
// program that never writes through a handle links neither the writes nor
// the run-time error stop.
extern ExitProcedure FlushOutputAtHalt;

// The run-time error stop for a failed read or write of a text stream: one
// line on the standard error naming what failed and the host's reason, then
// the exit chain, and the exit status 100 (read) or 101 (write), the codes of
// the run-time's disk read and write errors, which no program uses otherwise.
enum class IoFailure : uint8_t { Read = 100, Write = 101 };
[[noreturn]] void RunError(IoFailure failure, const char* what, int hostError);
