#pragma once
// The POSIX keyboard's part in every end of a program.

namespace posix {

// Gives a regular file that stands in for the keyboard back what was read
// ahead of the keystrokes taken, so that the next program reads on from
// there; async-signal-safe.
void GiveBackReadAhead();

}  // namespace posix
