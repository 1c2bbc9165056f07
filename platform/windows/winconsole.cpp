/*
 * Gives the program its view of the Windows console: handles, raw text output, key-reading mode
 * and cursor shape, plus conversions of text and error numbers. Handles are opened on first use
 * and kept in variables that the console functions share. The first change to the input mode or
 * the cursor saves what was there, for RestoreConsole to put back. The conversions use none of
 * this state.
 */
#include "platform/windows/winconsole.h"

#include <cerrno>

namespace windows {
namespace {

// A failed open leaves INVALID_HANDLE_VALUE here, which is not nullptr, so the open is not tried
// again.
HANDLE input = nullptr;  // nullptr: not opened yet
HANDLE output = nullptr;
bool modeSaved = false;
DWORD savedMode = 0;
bool cursorSaved = false;
CONSOLE_CURSOR_INFO savedCursor{};
HANDLE breakEvent = nullptr;

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// One call may take only part of the data, hence the loop. 70000 bytes go out as 32768, 32768 and
// 4464 when each call takes its whole chunk.
void WriteAll(HANDLE handle, const char* data, size_t n, bool console) {
  while (n > 0) {
    DWORD chunk = n > 32768 ? 32768 : DWORD(n);
    DWORD done = 0;
    BOOL ok = console ? WriteConsoleA(handle, data, chunk, &done, nullptr)
                      : WriteFile(handle, data, chunk, &done, nullptr);
    // Success with nothing written must stop the loop too, or it would never end.
    if (!ok || done == 0) return;  // the console cannot fail the program
    data += done;
    n -= done;
  }
}

}  // namespace

HANDLE ConsoleInput() {
  if (input == nullptr) input = OpenConsole(L"CONIN$");
  return input;
}

HANDLE ConsoleOutput() {
  if (output == nullptr) output = OpenConsole(L"CONOUT$");
  return output;
}

void ConsoleWrite(std::string_view bytes) {
  HANDLE console = ConsoleOutput();
  if (console != INVALID_HANDLE_VALUE) {
    WriteAll(console, bytes.data(), bytes.size(), true);
    return;
  }
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) WriteAll(error, bytes.data(), bytes.size(), false);
}

bool ConsoleWindow(SMALL_RECT& window) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  HANDLE console = ConsoleOutput();
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return false;
  // The edges are inclusive, so equal ones mean one column or row; a window that passes has Right
  // - Left + 1 of at least 1.
  if (info.srWindow.Right < info.srWindow.Left || info.srWindow.Bottom < info.srWindow.Top) return false;
  window = info.srWindow;
  return true;
}

bool EnterKeyMode() {
  HANDLE console = ConsoleInput();
  DWORD mode;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  // Saved once only: a second call would find key mode already set and keep that as the mode to
  // restore.
  if (!modeSaved) {
    savedMode = mode;
    modeSaved = true;
  }
  mode &= ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT |
                 ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  return SetConsoleMode(console, mode) != 0;
}

bool InKeyMode() { return modeSaved; }

bool GetCursor(CONSOLE_CURSOR_INFO& info) {
  HANDLE console = ConsoleOutput();
  return console != INVALID_HANDLE_VALUE && GetConsoleCursorInfo(console, &info);
}

void SetCursor(const CONSOLE_CURSOR_INFO& info) {
  HANDLE console = ConsoleOutput();
  if (console == INVALID_HANDLE_VALUE) return;
  // If the first shape cannot be read, the cursor is left alone, as there would be nothing to put
  // back.
  if (!cursorSaved) {
    if (!GetConsoleCursorInfo(console, &savedCursor)) return;
    cursorSaved = true;
  }
  SetConsoleCursorInfo(console, &info);
}

// Tests the stored handles directly, so restoring never opens a console. The saved flags stay set,
// and a repeated call writes the same values again.
void RestoreConsole() {
  if (modeSaved && input != nullptr && input != INVALID_HANDLE_VALUE) SetConsoleMode(input, savedMode);
  if (cursorSaved && output != nullptr && output != INVALID_HANDLE_VALUE) SetConsoleCursorInfo(output, &savedCursor);
}

HANDLE BreakEvent() {
  // Auto-reset and not set at first: a wait that the event ends also clears it.
  if (breakEvent == nullptr) breakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return breakEvent;
}

size_t ToCodePage(UINT codePage, const wchar_t* wide, int wideLength, char* out, size_t capacity) {
  if (wideLength <= 0 || capacity == 0) return 0;
  // UTF-7 and UTF-8 take no default character.
  bool takesDefault = codePage != CP_UTF7 && codePage != CP_UTF8;
  int n = WideCharToMultiByte(codePage, 0, wide, wideLength, out, int(capacity), takesDefault ? "?" : nullptr,
                              nullptr);
  if (n > 0) return size_t(n);
  // Too long for the room: what fits, character by character.
  size_t used = 0;
  // Each character goes through `one` so that it is stored whole or not at all. With room for 4
  // bytes, UTF-8 characters of 1, 2 and 2 bytes give 3: the last would need 5.
  for (int i = 0; i < wideLength; ++i) {
    char one[8];
    int m = WideCharToMultiByte(codePage, 0, wide + i, 1, one, sizeof one, takesDefault ? "?" : nullptr, nullptr);
    if (m <= 0 || used + size_t(m) > capacity) break;
    for (int k = 0; k < m; ++k) out[used++] = one[k];
  }
  return used;
}

std::wstring FromCodePage(UINT codePage, const char* bytes, size_t count) {
  if (count == 0) return {};
  // The first call measures, the second fills. A failed conversion gives an empty string, which
  // LoadAndExecute reports as file not found.
  int n = MultiByteToWideChar(codePage, 0, bytes, int(count), nullptr, 0);
  std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, bytes, int(count), wide.data(), n);
  return wide;
}

UINT InputCodePage() {
  UINT codePage = GetConsoleCP();
  return codePage != 0 ? codePage : GetOEMCP();
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE: case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY: case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_BAD_ENVIRONMENT: return E2BIG;
    case ERROR_BAD_FORMAT: case ERROR_BAD_EXE_FORMAT: return ENOEXEC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE: case ERROR_NO_DATA: case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
  }
}

// Never returns 0, which means success in LoadAndExecute: error 0 falls through to 31. Error 2
// passes as 2, while ERROR_BAD_EXE_FORMAT, 193, becomes 11.
uint16_t DosErrorOf(DWORD error) {
  constexpr DWORD LastDosError = 31;  // general failure; DOS's texts end there
  if (error >= 1 && error <= LastDosError) return uint16_t(error);
  switch (error) {
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return 5;
    case ERROR_NOT_ENOUGH_QUOTA: case ERROR_COMMITMENT_LIMIT: return 8;
    case ERROR_BAD_EXE_FORMAT: case ERROR_INVALID_EXE_SIGNATURE: case ERROR_EXE_MARKED_INVALID:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return 11;
    case ERROR_FILENAME_EXCED_RANGE: case ERROR_DIRECTORY: case ERROR_INVALID_NAME: return 3;
    case ERROR_HANDLE_DISK_FULL: case ERROR_DISK_FULL: return 29;
    case ERROR_BROKEN_PIPE: case ERROR_NO_DATA: case ERROR_PIPE_NOT_CONNECTED: return 29;  // the reader has gone
    default: return 31;
  }
}

}  // namespace windows
