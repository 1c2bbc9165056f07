#pragma once
// Running a child program: DOS function 4Ah (resize the program's own memory
// block, to make room for the child and to take the room back) and function
// 4B00h (load and execute).
//
// Implemented for each backend in:
//   POSIX:     platform/posix/process.cpp
//   Windows:   platform/windows/process.cpp
//   DOS:       platform/dos/process.cpp
//   simulated: platform/sim/process.cpp
#include <cstdint>

namespace process {

// Function 4Ah on the program's own block: 0, or the DOS error code; with
// error 8 (not enough memory) `largest` is the most paragraphs DOS could
// give. The host gives each process its memory itself: every resize succeeds.
uint16_t ResizeOwnBlock(uint16_t paragraphs, uint16_t& largest);

// The most characters a child's command tail may hold: 126 on DOS, where
// the tail, its count byte and its CR fill PSP:80h to FFh; 255 on a host.
int LongestCommandTail();

// The paragraphs from the program prefix up to and including the first one
// after the program image: what the program keeps while a child runs. On the
// host only the prefix is mapped there, 10h paragraphs.
uint16_t ProgramImageParagraphs();

// The start stamp of a child program: the BIOS tick count (bios.h) at the
// first timer tick after the child has been loaded, so that its own load is
// not timed. The watch for it begins at WatchChildStart, early in the
// program, and must end at every end of the program with
// StopWatchingChildStart.
void WatchChildStart();
void StopWatchingChildStart();

// After LoadAndExecute: whether the child was stamped while it ran, and the
// stamp. A child that returns before the first tick after its load has
// none. A host stamps its child when it has started it.
bool ChildStartStamp(uint32_t& ticks);

// Function 4B00h: loads the program named by the zero-terminated path and
// runs it with the command tail (a count byte, then the characters), with
// this program's environment, and waits until it has ended. 0 when the
// program was started (its own exit code is not collected), else the DOS
// error code: 2 no such program, 3 no such path, 5 access denied, 8 not
// enough memory, 10 environment too large, 11 not a program, others as
// the nearest DOS codes of the host's errors.
//
// On the host the path is run with no search of PATH. On POSIX a tail
// beginning with "/c " reaches it as a POSIX shell's -c and the command
// after "/c " (after "--" when the command begins with - or +, so that the
// shell takes it as the command); any other non-empty tail as one
// argument. The child runs as a job of its own: in a process group of its
// own, which has the terminal's foreground while it runs where this program
// had it, so that Ctrl+C and Ctrl+Z at the terminal reach the child; a
// child stopped so stops this program too, and both go on together. While
// the child runs, SIGINT is ignored by this program, as system() does, and
// SIGTERM, SIGHUP and SIGQUIT are passed on to the child's whole group, so
// that this program still reports and nothing it started is left running;
// the child gets every signal as this program found it.
//
// On Windows the child's command line is the path in double quotes, a blank
// and the tail as it stands, so that "/c " and the command reach the
// command processor as typed. While the child runs, Ctrl+C and Ctrl+Break
// are left to it.
uint16_t LoadAndExecute(const char* program, const uint8_t* commandTail);

}  // namespace process
