// NOREP: drops lines that repeat the line before them. The modules start
// here; the run, switches and filter, is FilterDuplicates's (norep/filter.cpp).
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
