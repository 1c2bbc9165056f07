#pragma once
// The command tail, as DOS hands it to a program at PSP:80h: one text of
// what was typed after the program's name, normally beginning with a blank.
// The switch reader edits it in place; the program reads what is left.
#include "platform/text.h"

// Built from the program's arguments at the first call: each argument after
// one blank. The shell has taken the quotes the user typed, so an argument
// that is empty or holds a blank, and holds no double quote, is quoted again:
// after the colon when it is a switch with a value (/k:Yes No gives
// /k:"Yes No"), else around the whole. An argument that holds a double quote
// is DOS quoting the user protected from the shell and is taken as it stands.
Text& CommandTail();

// The most characters the tail holds: 127 as under DOS unless a program sets
// more before its first call of CommandTail (at most 255).
void SetCommandTailCapacity(int capacity);

// Whether the arguments were longer than the capacity; the tail then holds
// only what fit, and a program must not act on it as if it were whole.
bool CommandTailOverflowed();

// StartProgram's: the next call of CommandTail builds the tail anew.
void ForgetCommandTail();
