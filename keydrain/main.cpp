// KEYDRAIN: throws away every key typed ahead, so that none of them answers
// what a batch file asks next. Arguments are ignored; nothing is written.
#include "platform/console.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  while (console::KeyPressed()) console::ReadKey();
  Halt(0);
}
