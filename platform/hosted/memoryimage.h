#pragma once
// Real-mode memory on a real host (POSIX, Windows): the two program
// prefixes, the program's own environment block and, while it is open, the
// master environment, each at a fixed segment. The simulated machine lays
// out memory of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hosted {

constexpr uint16_t RootPspSegment = 0x0060;
constexpr uint16_t RootEnvironmentSegment = 0x0080;  // its MCB at 007Fh
constexpr uint16_t OwnPspSegment = 0x1000;
constexpr uint16_t OwnEnvironmentSegment = 0x1100;  // its MCB at 10FFh

// The bytes at segment:offset (memory.h's PeekByte, PeekWord, PokeByte):
// outside the regions mapped, reads give zero and writes are dropped.
uint8_t PeekByte(uint16_t segment, uint16_t offset);
uint16_t PeekWord(uint16_t segment, uint16_t offset);
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);

// An environment block with its memory control block in front: the MCB
// paragraph (last block 'Z', the owner's PSP, the size), then the block
// padded with zeros to whole paragraphs.
std::vector<uint8_t> BlockWithMcb(const std::vector<uint8_t>& block, uint16_t owner);

// Makes the region (from BlockWithMcb) the root's environment, at
// RootEnvironmentSegment: writes change it in place until it is hidden
// again, and the root's environment word is 0 from then on.
void ShowMasterEnvironment(std::vector<uint8_t>& region);
void HideMasterEnvironment();

// The backend's: the bytes of the program's own environment block, its
// entries (NAME=value, each ended by a zero byte) and the empty string that
// ends it, at most 0FFF0h bytes.
std::vector<uint8_t> OwnEnvironmentBlock();

// An environment block of the host's entries, in their order: each entry
// whole while it fits into the block, and `comspec` (a whole COMSPEC=
// entry) after them when none of them is named COMSPEC.
std::vector<uint8_t> EnvironmentBlockOf(const std::vector<std::string>& entries, std::string_view comspec);

}  // namespace hosted
