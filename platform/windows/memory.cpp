#include "platform/memory.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

#include "platform/windows/regions.h"
#include "platform/windows/winconsole.h"

namespace windows {
namespace {

struct Region {
  uint32_t start;  // linear address
  uint8_t* bytes;
  size_t size;
};

std::vector<Region> regions;
bool mapped = false;

// The PSPs, and the program's own environment block with its MCB.
uint8_t rootPsp[256];
uint8_t ownPsp[256];
std::vector<uint8_t> ownEnvironment;  // MCB paragraph, then the block

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

bool NamedComspec(std::string_view entry) {
  if (entry.size() < 8 || entry[7] != '=') return false;
  for (size_t i = 0; i < 7; ++i) {
    if (UpperChar(entry[i]) != "COMSPEC"[i]) return false;
  }
  return true;
}

// The process environment in the OEM code page, as DOS programs see it. The
// entries that begin with "=" are cmd.exe's current folders of each drive,
// which no DOS environment holds. A DOS block is addressed with 16-bit
// offsets; entries that would not fit into 64 KiB are left out whole.
void BuildOwnEnvironment() {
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
    size_t n = ToCodePage(CP_OEMCP, e, int(wcslen(e)), entry, sizeof entry);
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
    size_t n = length > 0 && length < MAX_PATH ? ToCodePage(CP_OEMCP, folder, int(length), path, sizeof path) : 0;
    std::string comspec = "COMSPEC=" + std::string(n > 0 ? std::string_view(path, n) : "C:\\Windows\\system32");
    add(comspec + "\\cmd.exe");
  }
  block.push_back(0);
  size_t paragraphs = (block.size() + 15) / 16;
  ownEnvironment.assign(16 + paragraphs * 16, 0);
  ownEnvironment[0] = 'Z';
  PutWord(&ownEnvironment[memory::McbSizeOffset], uint16_t(paragraphs));
  std::copy(block.begin(), block.end(), ownEnvironment.begin() + 16);
}

void MapStandardRegions() {
  if (mapped) return;
  mapped = true;
  PutWord(rootPsp + memory::PspParentOffset, RootPspSegment);
  // The root's block is mapped only while the master environment is open.
  PutWord(rootPsp + memory::PspEnvironmentOffset, 0);
  PutWord(ownPsp + memory::PspParentOffset, RootPspSegment);
  PutWord(ownPsp + memory::PspEnvironmentOffset, OwnEnvironmentSegment);
  BuildOwnEnvironment();
  MapRegion(RootPspSegment, rootPsp, sizeof rootPsp);
  MapRegion(OwnPspSegment, ownPsp, sizeof ownPsp);
  MapRegion(OwnEnvironmentSegment - 1, ownEnvironment.data(), ownEnvironment.size());
}

uint8_t* Locate(uint16_t segment, uint16_t offset) {
  MapStandardRegions();
  uint32_t linear = uint32_t(segment) * 16 + offset;
  for (const Region& r : regions) {
    if (linear >= r.start && linear - r.start < r.size) return r.bytes + (linear - r.start);
  }
  return nullptr;
}

}  // namespace

void MapRegion(uint16_t segment, uint8_t* bytes, size_t size) {
  uint32_t start = uint32_t(segment) * 16;
  regions.erase(std::remove_if(regions.begin(), regions.end(), [start](const Region& r) { return r.start == start; }),
                regions.end());
  regions.push_back({start, bytes, size});
}

}  // namespace windows

namespace memory {

uint16_t OwnPsp() { return windows::OwnPspSegment; }

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  const uint8_t* at = windows::Locate(segment, offset);
  return at ? *at : 0;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  if (uint8_t* at = windows::Locate(segment, offset)) *at = value;
}

}  // namespace memory
