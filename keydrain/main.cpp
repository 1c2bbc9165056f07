// KEYDRAIN: throws away every key typed ahead, so that none of them answers
// what a batch file asks next. Arguments are ignored; nothing is written.
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"

namespace {

void WriteUsage() {
  Output.WriteLine("Usage: keydrain");
  Output.WriteLine("Throws away the keys typed ahead, so that none of them answers what a batch");
  Output.WriteLine("file or a script asks next. Writes nothing; the exit code is always 0.");
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  AnswerHostOptions("keydrain", WriteUsage);
  // What a host's stream holds goes in a few reads; the loop takes the rest.
  bios::DiscardWaitingInput();
  while (console::KeyPressed()) console::ReadKey();
  Halt(0);
}
