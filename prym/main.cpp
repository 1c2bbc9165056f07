// PRYM: waits for one key and names it, for batch files.
#include "dossupport/cursor.h"
#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "platform/runtime.h"
#include "prym/prompter.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  InstallTickHook();
  StartDosUtility(DosUtilityStart::Full);
  StartCursorStack();
  RunPrompter();
}
