#pragma once
// The command tail of a host that passes a program only its arguments.

namespace hosted {

// Appends each argument StartProgram was given to the command tail after
// one blank. The shell has taken the quotes the user typed, so an argument
// that is empty or holds a blank, and holds no double quote, is quoted
// again: after the colon when it is a switch with a value (/k:Yes No gives
// /k:"Yes No"), else around the whole. An argument that holds a double
// quote is DOS quoting the user protected from the shell and is taken as it
// stands. A program that takes its arguments as words for the shell
// (commandtail.h) gets them so.
void AppendArgumentsToCommandTail();

}  // namespace hosted
