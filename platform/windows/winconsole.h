#pragma once
// The console of the Windows backend: CONIN$ and CONOUT$, opened once and
// apart from the standard handles so that redirection does not touch them,
// their modes while keys are read, and putting all of it back at every end.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace windows {

// The console's input and output; INVALID_HANDLE_VALUE when the program has
// no console (detached, or a service).
HANDLE ConsoleInput();
HANDLE ConsoleOutput();

// Writes to the console in its output code page, or to the standard error
// when there is none.
void ConsoleWrite(std::string_view bytes);

// The visible window of the console's screen buffer; false without one.
bool ConsoleWindow(SMALL_RECT& window);

// The input mode for reading keys one by one: no line input, no echo, and
// no processing of Ctrl+C, which then arrives as a key. The mode found first
// is saved and put back by RestoreConsole.
bool EnterKeyMode();
bool InKeyMode();

// The console's cursor size and visibility; the first shape found is saved
// and put back by RestoreConsole.
bool GetCursor(CONSOLE_CURSOR_INFO& info);
void SetCursor(const CONSOLE_CURSOR_INFO& info);

// Puts modes and the cursor back as they were found; called at every end.
void RestoreConsole();

// An event set when Ctrl+Break is pressed while keys are read, so that the
// key reader wakes and delivers it as a keystroke.
HANDLE BreakEvent();

// The wide text in a code page, at most `capacity` bytes; the count written.
// A character the code page lacks becomes '?'.
size_t ToCodePage(UINT codePage, const wchar_t* wide, int wideLength, char* out, size_t capacity);

// Bytes of a code page as wide text.
std::wstring FromCodePage(UINT codePage, const char* bytes, size_t count);

// The console's input code page, or the system's OEM code page without a
// console: the code page of typed characters and of the command tail.
UINT InputCodePage();

// The Win32 error as the C run-time's errno value, the host error numbers
// of the layer.
int ErrnoOf(DWORD error);

// The Win32 error as DOS reports it. Win32 kept DOS's numbers for DOS's
// errors, which pass as they are; a later error becomes the DOS error of
// the same meaning that the POSIX backend gives (29 for a full disk or a
// reader that has gone, 11 for a file that is no program), else 31.
uint16_t DosErrorOf(DWORD error);

}  // namespace windows
