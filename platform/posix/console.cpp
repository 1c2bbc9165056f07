#include "platform/console.h"

#include <cstdio>

#include "platform/posix/terminal.h"

namespace console {
namespace {

bool checkBreak = true;

// Cursor control is for a terminal only; without one it would be noise.
void Control(std::string_view sequence) {
  if (posix::TerminalFd() >= 0) posix::TerminalWrite(sequence);
}

}  // namespace

void Write(std::string_view bytes) { posix::TerminalWrite(bytes); }

void ClearScreen() { Control("\x1b[H\x1b[2J"); }

void GotoXY(int column, int row) {
  char sequence[32];
  int n = std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
  Control(std::string_view(sequence, size_t(n)));
}

void ClearToEndOfLine() { Control("\x1b[K"); }

void SetWindow(int, int, int, int) {}

void SetCheckBreak(bool on) { checkBreak = on; }

void Tone(int, int) { Control("\a"); }

}  // namespace console
