// MENV: the SET command of the master environment, and its export to the
// shell.
#include <string_view>

#include "dossupport/dosutil.h"
#include "dossupport/masterenv.h"
#include "dossupport/tickhook.h"
#include "menv/shellexport.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"
#include "platform/memory.h"

namespace {

char OutputBuffer[StreamBufferSize];
char ErrorBuffer[512];

// Errors go to the standard error, so that `eval "$(menv /sh)"` never runs
// one as a command.
TextOutput Errors;

[[noreturn]] void Fail(std::string_view message) {
  Errors.Write("MENV: ");
  Errors.WriteLine(message);
  Errors.Flush();
  Halt(1);
}

// Whole, however long the file's path.
[[noreturn]] void FailOnMasterFile(memory::MasterEnvironmentResult result) {
  Errors.Write("MENV: ");
  memory::WriteMasterEnvironmentFailure(Errors, result);
  Errors.WriteLine();
  Errors.Flush();
  Halt(1);
}

void ShowHelp() {
  Output.WriteLine("MENV: the SET command of the master environment.");
  Output.WriteLine("menv              lists every variable");
  Output.WriteLine("menv NAME         writes the value of NAME");
  Output.WriteLine("menv NAME=value   sets NAME; an empty value deletes it");
  Output.WriteLine("menv /sh          writes the variables as shell assignments for eval");
}

bool IsShellSwitch(std::string_view arg) {
  return arg.size() == 3 && arg[0] == '/' && UpperChar(arg[1]) == 'S' && UpperChar(arg[2]) == 'H';
}

// The arguments joined by single blanks, as SET takes the rest of its line;
// one that does not fit into a text is refused rather than stored cut short.
Text JoinedArguments() {
  Text entry;
  size_t length = 0;
  for (int i = 1; i < ProgramArgumentCount(); ++i) {
    std::string_view arg = ProgramArgument(i);
    length += (i > 1 ? 1 : 0) + arg.size();
    if (length > size_t(Text::Capacity)) Fail("Entry longer than 255 characters");
    if (i > 1) entry.Append(' ');
    entry.Append(arg);
  }
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  InstallTickHook();
  StartDosUtility(DosUtilityStart::Full);
  AnswerHostOptions("menv", ShowHelp);

  Output.BindToHandle(1, OutputBuffer);
  Errors.BindToHandle(2, ErrorBuffer);
  std::string_view first = ProgramArgument(1);
  if (first == "/?") {
    ShowHelp();
    Halt(0);
  }
  bool shell = IsShellSwitch(first);
  if (shell && ProgramArgumentCount() > 2) Fail("/sh takes no further arguments");
  Text entry = shell ? Text() : JoinedArguments();

  memory::MasterEnvironmentResult opened = memory::OpenMasterEnvironment();
  if (opened != memory::MasterEnvironmentResult::Ok) FailOnMasterFile(opened);
  uint16_t psp = FindMasterPsp();
  int16_t code = EnvOk;
  bool done = true;
  if (shell) {
    WriteShellAssignments(psp);
  } else {
    done = EnvCommand(entry, psp, true, code);
  }
  memory::MasterEnvironmentResult closed = memory::CloseMasterEnvironment();
  if (closed != memory::MasterEnvironmentResult::Ok) FailOnMasterFile(closed);
  if (!done) Fail(EnvResultText(code));
  Halt(0);
}
