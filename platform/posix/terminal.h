#pragma once
// The controlling terminal of the POSIX backend: the console's output, the
// keyboard's input, their modes, and putting all of it back at every end.
#include <string_view>

namespace posix {

// The controlling terminal, opened once for reading and writing; -1 when
// the program has none (any failure to open it counts as none).
int TerminalFd();

// Writes to the terminal, or to the standard error when there is none.
void TerminalWrite(std::string_view bytes);

// Whether the terminal takes cursor and screen control sequences: there is
// one, and TERM names one other than "dumb". A dumb terminal, or one that
// TERM leaves unnamed, shows every byte it gets.
bool TerminalTakesControls();

// The terminal's size; false when it has none or does not tell.
bool TerminalSize(int& rows, int& columns);

// Switches the terminal to the mode for reading keys one by one: no
// canonical input, no echo, no signal keys, no flow-control keys, no CR to
// LF translation; takes effect at once (TCSANOW), so type-ahead is kept.
// The mode found first is saved and put back by RestoreTerminal.
bool EnterKeyMode();

// Shows or hides the terminal's cursor.
void SetCursorVisible(bool visible);

// Puts modes, file status flags and the cursor back as they were found.
// Async-signal-safe; called at every end of the program. A terminal that a
// stop has given back, and that has not been taken again, is left alone:
// it is another program's now.
void RestoreTerminal();

// Job control, from the signal handlers. A stop gives the terminal back as
// it was found, and going on takes it again as the program had it (key
// mode, cursor), both only while the program is in the terminal's
// foreground: a program that has not changed the terminal, or runs in the
// background, never touches it. Async-signal-safe.
void GiveTerminalBack();
void TakeTerminalAgain();

}  // namespace posix
