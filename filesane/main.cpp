// FILESANE: turns each line of the standard input into a DOS file name.
#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "filesane/sanitiser.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/core/textconventions.h"
#include "platform/core/textstream.h"

namespace {

char InputBuffer[StreamBufferSize];
char OutputBuffer[StreamBufferSize];

bool FirstWordIsHelp() {
  Text tail = CommandTail();
  TrimLeft(tail);
  int blank = tail.Pos(' ');
  return tail.Copy(1, blank == 0 ? tail.Length() : blank - 1) == "/?";
}

void ShowHelp() {
  Output.WriteLine("FILESANE v0.01  Copyright notice: free for any use, no warranty.");
  Output.WriteLine("Converts standard input string to valid file name");
  Output.WriteLine("and writes the result to the standard output.");
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  InstallTickHook();
  StartDosUtility(DosUtilityStart::Full);

  AnswerHostOptions("filesane", ShowHelp);
  Output.BindToHandle(1, OutputBuffer);
  if (FirstWordIsHelp()) {
    ShowHelp();
    Halt(0);
  }
  Input.BindToHandle(0, InputBuffer);
  StartSanitiser();
  // Where the streams carry UTF-8, a line's characters are read as their
  // code page 437 codes and the name is written in UTF-8.
  bool utf8 = Conventions().utf8;
  Text codes;
  char nameText[3 * MaxNameLength];
  while (!Input.AtEnd()) {
    ShortName name = SanitiseName(Input.ReadCodePage437Line(codes));
    if (utf8 && !name.IsAscii()) {
      Output.WriteLine(ToStreamText(name.View(), nameText));
    } else {
      Output.WriteLineFrom(name.chars, name.length);
    }
    SetIdleThreshold(18);
    ReleaseTimeSlice();
  }
  Halt(0);
}
