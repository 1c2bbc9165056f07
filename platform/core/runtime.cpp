/*
 * Starts the run from a clean state and brings it to its end by one of three ways: Halt, RunError
 * or EndOnSignal. Each runs the exit chain, restores the console and leaves through the backend.
 * Only Halt flushes the output stream itself.
 */
#include "platform/core/runtime.h"

#include <cstring>

#include "platform/core/backend.h"
#include "platform/core/commandtail.h"
#include "platform/core/textconventions.h"
#include "platform/core/textstream.h"

ExitProcedure ExitProc = nullptr;
uint8_t ExitCode = 0;
ExitProcedure FlushOutputAtHalt = nullptr;

namespace {

int argumentCount = 0;
char** arguments = nullptr;

void RunExitChain() {
  while (ExitProc != nullptr) {
    ExitProcedure current = ExitProc;
    // Cleared before the call: a procedure that puts nothing back ends the loop, and one that ends
    // the program is not run again by the nested chain.
    ExitProc = nullptr;
    current();
  }
}

void WriteError(std::string_view s) { backend::Write(2, s.data(), s.size()); }

}  // namespace

void StartProgram(int argc, char** argv) {
  argumentCount = argc;
  arguments = argv;
  ForgetCommandTail();
  ExitProc = nullptr;
  ExitCode = 0;
  backend::Start();  // which decides the text conventions that the streams take
  Output.StartOnConsole();
}

#ifndef DOS_REAL_MODE
void AnswerHostOptions(const char* name, void (*writeHelp)()) {
  // The count includes the program's name at index 0, so 2 means exactly one option.
  if (!backend::AnswersHelpAndVersion() || argumentCount != 2) return;
  std::string_view option = arguments[1];
  if (option != "--help" && option != "--version") return;
  static char buffer[4096];
  // This binding also installs FlushOutputAtHalt, through which the Halt below writes the buffered
  // text out.
  Output.BindToHandle(1, buffer);
  if (option == "--help") {
    writeHelp();
  } else {
    Output.Write(name);
    Output.WriteLine(" (DOS batch utilities) " SUITE_VERSION);
  }
  Halt(0);
}
#endif

int ProgramArgumentCount() { return argumentCount; }

const char* ProgramArgument(int index) {
  return index >= 0 && index < argumentCount ? arguments[index] : "";
}

void Halt(uint8_t code) {
  backend::BeginEnd();
  ExitCode = code;
  RunExitChain();
  // After the chain, so that text an exit procedure wrote to Output still goes out.
  if (FlushOutputAtHalt != nullptr) FlushOutputAtHalt();  // a failure here is a run-time error of its own
  backend::RestoreConsole();
  backend::Exit(ExitCode);
}

void RunError(IoFailure failure, const char* what, int hostError) {
  backend::BeginEnd();
  WriteError("Runtime error ");
  WriteError(failure == IoFailure::Read ? "100: cannot read " : "101: cannot write ");
  WriteError(what);
  WriteError(": ");
  WriteError(backend::ErrorText(hostError));
  WriteError(StreamLineEnd());
  ExitCode = uint8_t(failure);
  RunExitChain();  // a failure inside an exit procedure only goes on with the rest of the chain
  backend::RestoreConsole();
  backend::Exit(int(failure));
}

void EndOnSignal(int signal) {
  RunExitChain();
  backend::RestoreConsole();
  backend::ExitBySignal(signal);
}
