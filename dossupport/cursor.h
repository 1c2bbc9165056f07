#pragma once
// The cursor stack: hides the text cursor and later puts back exactly the
// shape it had, with nesting. Pushes and pops must pair up; a twenty-first
// push or a pop of an empty stack ends the program with exit code 255.
#include <cstdint>

constexpr int CursorStackDepth = 20;
// A start line with bit 5 set: the video BIOS shows no cursor.
constexpr uint16_t HiddenCursorShape = 0x2020;

extern uint16_t CursorStack[CursorStackDepth];  // oldest at index 0

// Start-up of the unit: empties the stack.
void StartCursorStack();

// The number of saved shapes, 0 to 20.
int CursorStackTop();

// Start line in the high byte, end line in the low byte.
void SetCursorShape(uint16_t shape);
// Saves the current shape.
void PushCursor();
void HideCursor();
// Puts back the most recently saved shape.
void PopCursor();
