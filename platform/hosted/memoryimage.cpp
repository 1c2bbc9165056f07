/*
 * Serves real-mode memory from a short list of byte regions keyed by linear address, which every
 * peek and poke searches. The first peek, poke, show or hide maps the standard regions; the master
 * environment's region then comes and goes, together with its segment in the root prefix. The list
 * holds bare pointers, so mapped bytes must stay in place while listed.
 */
#include "platform/hosted/memoryimage.h"

#include <algorithm>

#include "platform/memory.h"

namespace hosted {
namespace {

struct Region {
  uint32_t start;  // linear address
  uint8_t* bytes;
  size_t size;
};

std::vector<Region> regions;
bool mapped = false;

uint8_t rootPsp[256];
uint8_t ownPsp[256];
std::vector<uint8_t> ownEnvironment;  // MCB paragraph, then the block

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

// A later mapping of the same segment replaces the earlier one; no bytes
// take it away.
void MapRegion(uint16_t segment, uint8_t* bytes, size_t size) {
  uint32_t start = uint32_t(segment) * 16;
  // Only an equal start counts as the same mapping; overlapping regions would both stay, and
  // Locate would use the earlier.
  regions.erase(std::remove_if(regions.begin(), regions.end(), [start](const Region& r) { return r.start == start; }),
                regions.end());
  if (bytes != nullptr) regions.push_back({start, bytes, size});
}

void MapStandardRegions() {
  if (mapped) return;
  mapped = true;
  PutWord(rootPsp + memory::PspParentOffset, RootPspSegment);
  // The root's block is mapped only while the master environment is open.
  PutWord(rootPsp + memory::PspEnvironmentOffset, 0);
  PutWord(ownPsp + memory::PspParentOffset, RootPspSegment);
  PutWord(ownPsp + memory::PspEnvironmentOffset, OwnEnvironmentSegment);
  ownEnvironment = BlockWithMcb(OwnEnvironmentBlock(), 0);
  MapRegion(RootPspSegment, rootPsp, sizeof rootPsp);
  MapRegion(OwnPspSegment, ownPsp, sizeof ownPsp);
  // Mapped one paragraph low, so that the block behind its 16-byte MCB begins exactly at
  // OwnEnvironmentSegment.
  MapRegion(OwnEnvironmentSegment - 1, ownEnvironment.data(), ownEnvironment.size());
}

uint8_t* Locate(uint16_t segment, uint16_t offset) {
  MapStandardRegions();
  // Different pairs can name one byte: 007F:0010 and 0080:0000 both give 800h.
  uint32_t linear = uint32_t(segment) * 16 + offset;
  for (const Region& r : regions) {
    if (linear >= r.start && linear - r.start < r.size) return r.bytes + (linear - r.start);
  }
  return nullptr;
}

}  // namespace

std::vector<uint8_t> BlockWithMcb(const std::vector<uint8_t>& block, uint16_t owner) {
  // Rounds up: 17 bytes take two paragraphs, an empty block none.
  size_t paragraphs = (block.size() + 15) / 16;
  std::vector<uint8_t> region(16 + paragraphs * 16, 0);
  region[0] = 'Z';
  PutWord(&region[1], owner);
  PutWord(&region[memory::McbSizeOffset], uint16_t(paragraphs));
  std::copy(block.begin(), block.end(), region.begin() + 16);
  return region;
}

void ShowMasterEnvironment(std::vector<uint8_t>& region) {
  MapStandardRegions();
  // Keeps the vector's data pointer, so the caller must not resize it before
  // HideMasterEnvironment.
  MapRegion(RootEnvironmentSegment - 1, region.data(), region.size());
  PutWord(rootPsp + memory::PspEnvironmentOffset, RootEnvironmentSegment);
}

void HideMasterEnvironment() {
  MapStandardRegions();
  PutWord(rootPsp + memory::PspEnvironmentOffset, 0);
  MapRegion(RootEnvironmentSegment - 1, nullptr, 0);
}

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  const uint8_t* at = Locate(segment, offset);
  return at ? *at : 0;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  // The offset wraps within the segment: at FFFFh the high byte comes from offset 0.
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  if (uint8_t* at = Locate(segment, offset)) *at = value;
}

}  // namespace hosted
