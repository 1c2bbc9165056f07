#pragma once
// The command tail, as DOS hands it to a program at PSP:80h: one text of
// what was typed after the program's name, normally beginning with a blank.
// The switch reader edits it in place; the program reads what is left.
#include "platform/core/text.h"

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

// For a program whose tail is a command line for the command processor
// (LAPSE), before the first call of CommandTail. On a host that passes only
// arguments, two or more become words that the host's shell reads as
// exactly those words: each is put in single quotes where it holds anything
// but letters, digits and _@%+=:,./- (a single quote in it as '\''), so
// that $, `, \, globs and ; stay literal, and the first also where it holds
// = or is a reserved word, so that it is the command's name. One argument
// stays a command line, which the shell parses: in double quotes where it
// is empty or holds a blank and no double quote, as DOS would have had it,
// but with no switch of its own. DOS passes the command line as typed: there the call changes
// nothing. ArgumentsAreShellWords tells the backend that builds the tail
// whether the program asked for it.
void TakeArgumentsAsShellWords();
bool ArgumentsAreShellWords();

// StartProgram's: the next call of CommandTail builds the tail anew.
void ForgetCommandTail();
