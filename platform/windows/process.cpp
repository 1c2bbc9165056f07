#include "platform/process.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/hosted/childstart.h"
#include "platform/windows/winconsole.h"

namespace process {
namespace {

// Ctrl+C and Ctrl+Break are the child's while it runs: it shares the
// console and gets them itself. A handler installed last is asked first, so
// this one keeps them from the handler that would end the program; closing
// the console still ends it.
BOOL WINAPI KeepInterruptsForTheChild(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

// The host gives each process its memory itself: the program's block always
// has room, and only its prefix is mapped.
uint16_t ResizeOwnBlock(uint16_t, uint16_t& largest) {
  largest = 0xFFFF;
  return 0;
}

int LongestCommandTail() { return 255; }

uint16_t ProgramImageParagraphs() { return 0x10; }

void WatchChildStart() { hosted::WatchChildStart(); }
void StopWatchingChildStart() { hosted::StopWatchingChildStart(); }
bool ChildStartStamp(uint32_t& ticks) { return hosted::ChildStartStamp(ticks); }

// The path comes in the OEM code page, as the environment block holds it;
// the tail in the code page the command tail was typed in.
uint16_t LoadAndExecute(const char* program, const uint8_t* commandTail) {
  constexpr uint16_t FileNotFound = 2;
  std::wstring path = windows::FromCodePage(CP_OEMCP, program, std::strlen(program));
  if (path.empty()) return FileNotFound;
  std::wstring line = L"\"" + path + L"\"";
  if (commandTail[0] > 0) {
    line += L" ";
    line += windows::FromCodePage(windows::InputCodePage(), reinterpret_cast<const char*>(commandTail + 1),
                                  commandTail[0]);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  SetConsoleCtrlHandler(KeepInterruptsForTheChild, TRUE);
  // No search of PATH, as DOS does none; the standard handles, redirected or
  // not, are the child's too.
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
    DWORD error = GetLastError();
    SetConsoleCtrlHandler(KeepInterruptsForTheChild, FALSE);
    return windows::DosErrorOf(error);
  }
  hosted::StampChildStart();
  WaitForSingleObject(child.hProcess, INFINITE);
  SetConsoleCtrlHandler(KeepInterruptsForTheChild, FALSE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return 0;
}

}  // namespace process
