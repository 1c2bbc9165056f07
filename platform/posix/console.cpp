#include "platform/console.h"

#include <cstdio>

#include "platform/posix/terminal.h"

namespace console {
namespace {

bool checkBreak = true;

// Cursor control is for a terminal that takes it; elsewhere it would be
// noise, and the text goes where the cursor is.
void Control(std::string_view sequence) {
  if (posix::TerminalTakesControls()) posix::TerminalWrite(sequence);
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

// Even a dumb terminal rings its bell.
void Tone(int, int) {
  if (posix::TerminalFd() >= 0) posix::TerminalWrite("\a");
}

}  // namespace console
