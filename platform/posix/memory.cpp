#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/posix/regions.h"

extern char** environ;

namespace posix {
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

// A DOS block is addressed with 16-bit offsets; entries that would not fit
// into 64 KiB are left out whole rather than cut.
void BuildOwnEnvironment() {
  constexpr size_t Limit = 0xFFF0;
  std::vector<uint8_t> block;
  bool hasComspec = false;
  auto add = [&block](std::string_view entry) {
    if (block.size() + entry.size() + 2 > Limit) return;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (entry.empty()) continue;
    if (entry.substr(0, 8) == "COMSPEC=") hasComspec = true;
    add(entry);
  }
  if (!hasComspec) add("COMSPEC=/bin/sh");  // as a DOS loader provides one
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

}  // namespace posix

namespace memory {

uint16_t OwnPsp() { return posix::OwnPspSegment; }

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  const uint8_t* at = posix::Locate(segment, offset);
  return at ? *at : 0;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  if (uint8_t* at = posix::Locate(segment, offset)) *at = value;
}

}  // namespace memory
