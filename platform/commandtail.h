#pragma once
// The command tail, as DOS hands it to a program at PSP:80h: one text of
// what was typed after the program's name, normally beginning with a blank.
// The switch reader edits it in place; the program reads what is left.
#include "platform/text.h"

// The tail, taken at the first call. On a host that passes only arguments
// (POSIX) it is built from them: each after one blank, and an argument that
// the shell unquoted and that holds a blank quoted again (/k:Yes No gives
// /k:"Yes No").
Text& CommandTail();

// The most characters the tail holds: 127 as under DOS unless a program sets
// more before its first call of CommandTail (at most 255).
void SetCommandTailCapacity(int capacity);

// Whether the arguments were longer than the capacity; the tail then holds
// only what fit, and a program must not act on it as if it were whole.
bool CommandTailOverflowed();

// StartProgram's: the next call of CommandTail builds the tail anew.
void ForgetCommandTail();
