// PRYM: waits for one key and names it, for batch files. The modules start
// here; the run is RunPrompter's (prym/prompter.cpp), the help and the key
// list are in prym/reports.cpp.
#include "dossupport/cursor.h"
#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"
#include "prym/prompter.h"
#include "prym/reports.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  InstallTickHook();
  StartDosUtility(DosUtilityStart::Full);
  StartCursorStack();
  AnswerHostOptions("prym", [] {
    WriteHelp();
    Output.WriteLine();
  });
  RunPrompter();
}
