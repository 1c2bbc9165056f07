// NOREP: drops lines that repeat the line before them.
#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "norep/filter.h"
#include "platform/core/runtime.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  InstallTickHook();
  StartDosUtility(DosUtilityStart::WithoutVersionTest);
  AnswerHostOptions("norep", WriteNorepHelp);
  FilterDuplicates();
}
