// Reads keystrokes through the platform keyboard and writes each one's
// character and scan code on a line, for the end-to-end tests: KEYDRAIN's
// next program, and the decoder on a real terminal. The argument is how many
// keystrokes to read (1 when absent). "READY" tells that the keyboard is in
// its key mode, so that what is typed from then on arrives untranslated.
#include <cstdio>
#include <cstdlib>

#include "platform/bios.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  int count = argc > 1 ? std::atoi(argv[1]) : 1;
  static char buffer[256];
  Output.BindToHandle(1, buffer);
  bios::KeystrokeWaiting();
  Output.WriteLine("READY");
  Output.Flush();
  for (int i = 0; i < count; ++i) {
    bios::Keystroke key = bios::ReadKeystroke();
    char line[16];
    int n = std::snprintf(line, sizeof line, "%u %u", unsigned(key.character), unsigned(key.scanCode));
    Output.WriteLine(std::string_view(line, size_t(n)));
    Output.Flush();
  }
  Halt(0);
}
