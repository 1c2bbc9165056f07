/*
 * Holds the simulated memory as a sparse map keyed by linear address, so that different
 * segment:offset pairs for one place share a byte. The sim functions for tests go through the same
 * PeekByte and PokeByte as the program, and both sides see the same contents.
 */
#include <map>

#include "platform/hosted/masterfile.h"
#include "platform/memory.h"
#include "platform/sim/sim.h"

namespace {

std::map<uint32_t, uint8_t> bytes;  // linear address to byte; absent is zero
uint16_t ownPsp = 0x1000;

// 1000:0010 and 1001:0000 both give 10010h. The sum is 32 bits wide and does not wrap at 1 MB.
uint32_t Linear(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

}  // namespace

namespace sim {

void ResetMemory() {
  bytes.clear();
  ownPsp = 0x1000;
}

void SetOwnPsp(uint16_t segment) { ownPsp = segment; }

void PokeBytes(uint16_t segment, uint16_t offset, std::string_view data) {
  // The offset wraps within its segment: after FFFFh comes 0000h of the same segment.
  for (size_t i = 0; i < data.size(); ++i) memory::PokeByte(segment, uint16_t(offset + i), uint8_t(data[i]));
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  // Low byte first, as PeekWord reads it.
  memory::PokeByte(segment, offset, uint8_t(value));
  memory::PokeByte(segment, uint16_t(offset + 1), uint8_t(value >> 8));
}

std::string PeekBytes(uint16_t segment, uint16_t offset, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += char(memory::PeekByte(segment, uint16_t(offset + i)));
  return s;
}

}  // namespace sim

namespace memory {

uint16_t OwnPsp() { return ownPsp; }

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  // Uses find, since operator[] would add an entry for each address merely read.
  auto it = bytes.find(Linear(segment, offset));
  return it == bytes.end() ? 0 : it->second;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) { bytes[Linear(segment, offset)] = value; }

}  // namespace memory

namespace memory {

// The simulated root's block is whatever a test laid out; there is no file.
MasterEnvironmentResult OpenMasterEnvironment() { return MasterEnvironmentResult::Ok; }
MasterEnvironmentResult CloseMasterEnvironment() { return MasterEnvironmentResult::Ok; }
const char* MasterEnvironmentPath() { return ""; }
int MasterEnvironmentHostError() { return 0; }
// The messages of the hosts, for the callers' tests.
void WriteMasterEnvironmentFailure(TextOutput& out, MasterEnvironmentResult result) {
  hosted::WriteMasterFileFailure(out, result);
}

}  // namespace memory
