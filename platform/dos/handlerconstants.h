#pragma once
// The constants that the interrupt handlers (handlers.S) share with the
// compiled code of the DOS backend, preprocessed for the assembly and the
// C++ alike, so that the two cannot disagree.

// The states of the child start watch (ChildStartState): watching for the
// first tick of the child, its stamp taken, or closed without one.
#define CHILD_START_WATCHING 0
#define CHILD_START_TAKEN 1
#define CHILD_START_CLOSED 2

// The segment word of the INT 22h vector (the address a program returns
// to), at 0000:008Ah, which DOS points into a program that loads a child.
#define TERMINATE_ADDRESS_SEGMENT_WORD (0x22 * 4 + 2)

// The BIOS data area at segment 40h, and in it the timer tick count since
// midnight (0040:006Ch, a doubleword).
#define BIOS_DATA_SEGMENT 0x40
#define BIOS_TICK_COUNT 0x6C
