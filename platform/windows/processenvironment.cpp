// The program's own environment block on Windows: the process environment
// in the OEM code page, as DOS programs see it.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/hosted/memoryimage.h"
#include "platform/windows/winconsole.h"

namespace hosted {
namespace {

bool NamedComspec(std::string_view entry) {
  if (entry.size() < 8 || entry[7] != '=') return false;
  for (size_t i = 0; i < 7; ++i) {
    if (UpperChar(entry[i]) != "COMSPEC"[i]) return false;
  }
  return true;
}

}  // namespace

// The entries that begin with "=" are cmd.exe's current folders of each
// drive, which no DOS environment holds.
std::vector<uint8_t> OwnEnvironmentBlock() {
  std::vector<std::string> entries;
  wchar_t* strings = GetEnvironmentStringsW();
  static char entry[0xFFF0];  // longer than any block holds
  for (const wchar_t* e = strings; e != nullptr && *e != L'\0'; e += wcslen(e) + 1) {
    if (*e == L'=') continue;
    size_t n = windows::ToCodePage(CP_OEMCP, e, int(wcslen(e)), entry, sizeof entry);
    // Windows writes ComSpec; a DOS program looks for the name as the DOS
    // command processor writes it, in capitals.
    if (NamedComspec(std::string_view(entry, n))) std::copy_n("COMSPEC", 7, entry);
    entries.emplace_back(entry, n);
  }
  if (strings != nullptr) FreeEnvironmentStringsW(strings);
  // When it is missing, as Windows sets it.
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  char path[MAX_PATH * 2];
  size_t n = length > 0 && length < MAX_PATH ? windows::ToCodePage(CP_OEMCP, folder, int(length), path, sizeof path) : 0;
  std::string comspec = "COMSPEC=" + std::string(n > 0 ? std::string_view(path, n) : "C:\\Windows\\system32");
  return EnvironmentBlockOf(entries, comspec + "\\cmd.exe");
}

}  // namespace hosted
