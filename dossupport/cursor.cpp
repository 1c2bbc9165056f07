#include "dossupport/cursor.h"

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"

uint16_t CursorStack[CursorStackDepth];

namespace {

constexpr int FullWindowRows = 24;
int16_t stackTop = 0;

// The window goes back to the whole screen so that the message is seen.
[[noreturn]] void CursorStackFault(const char* message) {
  console::SetWindow(1, 1, bios::ScreenColumns(), FullWindowRows);
  Output.Write('\a');
  Output.WriteLine(message);
  Halt(255);
}

}  // namespace

void StartCursorStack() { stackTop = 0; }

int CursorStackTop() { return stackTop; }

void SetCursorShape(uint16_t shape) { bios::SetCursorShape(shape); }

void PushCursor() {
  if (stackTop >= CursorStackDepth) CursorStackFault("Cursor stack overflow");
  CursorStack[stackTop] = bios::CursorShape();
  ++stackTop;
}

void HideCursor() {
  // Saving comes first; after the change the hidden shape itself would be saved.
  PushCursor();
  SetCursorShape(HiddenCursorShape);
}

void PopCursor() {
  if (stackTop <= 0) CursorStackFault("Cursor stack underflow");
  --stackTop;
  SetCursorShape(CursorStack[stackTop]);
}
