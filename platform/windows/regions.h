#pragma once
// The memory regions the Windows backend maps into real-mode addresses.
#include <cstddef>
#include <cstdint>

namespace windows {

constexpr uint16_t RootPspSegment = 0x0060;
constexpr uint16_t RootEnvironmentSegment = 0x0080;  // its MCB at 007Fh
constexpr uint16_t OwnPspSegment = 0x1000;
constexpr uint16_t OwnEnvironmentSegment = 0x1100;  // its MCB at 10FFh

// Maps size bytes at segment:0 (size below 1 MiB - segment * 16); a later
// mapping of the same segment replaces the earlier one. Writes change the
// bytes in place; the mapping owner decides when they last.
void MapRegion(uint16_t segment, uint8_t* bytes, size_t size);

}  // namespace windows
