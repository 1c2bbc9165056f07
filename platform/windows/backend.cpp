#include "platform/core/backend.h"

#include <windows.h>

#include <csignal>
#include <cstring>

#include "platform/core/text.h"
#include "platform/hosted/argumenttail.h"
#include "platform/windows/keystrokes.h"
#include "platform/windows/winconsole.h"

namespace backend {
namespace {

// SIGBREAK of the C run-time, for Ctrl+Break.
#ifndef SIGBREAK
constexpr int SIGBREAK = 21;
#endif

HANDLE mainThread = nullptr;
// Who is ending the program: none yet, the main thread, the console's thread.
enum : LONG { NotEnding, MainEnding, ConsoleEnding };
volatile LONG ending = NotEnding;
char tailBuffer[Text::Capacity + 1];  // one more than a tail holds, to tell an overflow

HANDLE StandardHandle(int handle) {
  static const DWORD names[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  if (handle < 0 || handle > 2) return nullptr;
  return GetStdHandle(names[handle]);
}

bool Usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// The console calls this on a thread of its own. Whichever of it and the
// main thread begins the end first runs the exit chain; the other waits.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_BREAK_EVENT && windows::InKeyMode()) {
    SetEvent(windows::BreakEvent());  // a keystroke for the key reader
    return TRUE;
  }
  int signal = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM;
  if (InterlockedCompareExchange(&ending, ConsoleEnding, NotEnding) != NotEnding) {
    Sleep(INFINITE);
  }
  if (mainThread != nullptr) SuspendThread(mainThread);
  EndOnSignal(signal);
}

}  // namespace

long Read(int handle, void* buffer, size_t n) {
  HANDLE h = StandardHandle(handle);
  if (!Usable(h)) return -EBADF;
  DWORD done = 0;
  DWORD chunk = n > 0x40000000 ? 0x40000000 : DWORD(n);
  if (!ReadFile(h, buffer, chunk, &done, nullptr)) {
    DWORD error = GetLastError();
    // A pipe whose writer has gone, and the end of a file, end the input.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    return -windows::ErrnoOf(error);
  }
  return long(done);
}

long Write(int handle, const void* buffer, size_t n) {
  HANDLE h = StandardHandle(handle);
  if (!Usable(h)) return -EBADF;
  DWORD done = 0;
  DWORD chunk = n > 0x40000000 ? 0x40000000 : DWORD(n);
  if (!WriteFile(h, buffer, chunk, &done, nullptr)) return -windows::ErrnoOf(GetLastError());
  return long(done);
}

// The raw command line: the program's name runs to the first blank or tab
// outside double quotes, as the C run-time reads it; the rest, from that
// blank on, is what DOS would have put at PSP:80h.
void FillCommandTail() {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) {
    hosted::AppendArgumentsToCommandTail();
    return;
  }
  bool quoted = false;
  while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
    if (*line == L'"') quoted = !quoted;
    ++line;
  }
  size_t n = windows::ToCodePage(windows::InputCodePage(), line, int(wcslen(line)), tailBuffer, sizeof tailBuffer);
  AppendToCommandTail(std::string_view(tailBuffer, n));
}

bool AnswersHelpAndVersion() { return false; }

const char* ErrorText(int error) { return std::strerror(error); }

void Start() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

// The main thread may begin more than once: a failure while it ends.
void BeginEnd() {
  if (InterlockedCompareExchange(&ending, MainEnding, NotEnding) == ConsoleEnding) {
    Sleep(INFINITE);  // the console's thread is ending the program
  }
}

void RestoreConsole() {
  windows::RestoreConsole();
  windows::GiveBackReadAhead();
}

void Exit(int status) { ExitProcess(UINT(status)); }

void ExitBySignal(int signal) { Exit(128 + signal); }  // no end by a signal here: its status tells it

}  // namespace backend
