#pragma once
// The master environment as POSIX shell assignments, for eval.
#include <cstdint>

// Writes NAME='value' and LF for every string of Psp's block whose name is
// a shell identifier that a shell lets a script assign; the others, and
// the names shells keep for themselves (UID, PPID, IFS, PATH ...), are
// left out. A single quote in a value
// becomes '\'' and every other byte stands as it is inside the quotes, so
// that no value can run a command.
void WriteShellAssignments(uint16_t psp);
