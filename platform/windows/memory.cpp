// The program's own environment block on Windows: the process environment
// in the OEM code page, as DOS programs see it.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosted/regions.h"
#include "platform/text.h"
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
// drive, which no DOS environment holds. A DOS block is addressed with
// 16-bit offsets; entries that would not fit into 64 KiB are left out whole.
std::vector<uint8_t> OwnEnvironmentBlock() {
  constexpr size_t Limit = 0xFFF0;
  std::vector<uint8_t> block;
  bool hasComspec = false;
  auto add = [&block](std::string_view entry) {
    if (block.size() + entry.size() + 2 > Limit) return;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  };
  wchar_t* strings = GetEnvironmentStringsW();
  static char entry[Limit];
  for (const wchar_t* e = strings; e != nullptr && *e != L'\0'; e += wcslen(e) + 1) {
    if (*e == L'=') continue;
    size_t n = windows::ToCodePage(CP_OEMCP, e, int(wcslen(e)), entry, sizeof entry);
    // Windows writes ComSpec; a DOS program looks for the name as the DOS
    // command processor writes it, in capitals.
    if (NamedComspec(std::string_view(entry, n))) {
      hasComspec = true;
      std::copy_n("COMSPEC", 7, entry);
    }
    add(std::string_view(entry, n));
  }
  if (strings != nullptr) FreeEnvironmentStringsW(strings);
  if (!hasComspec) {  // as Windows sets it
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    char path[MAX_PATH * 2];
    size_t n = length > 0 && length < MAX_PATH ? windows::ToCodePage(CP_OEMCP, folder, int(length), path, sizeof path) : 0;
    std::string comspec = "COMSPEC=" + std::string(n > 0 ? std::string_view(path, n) : "C:\\Windows\\system32");
    add(comspec + "\\cmd.exe");
  }
  block.push_back(0);
  return block;
}

}  // namespace hosted
