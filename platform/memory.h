#pragma once
// Real-mode memory as the suite reads it: program segment prefixes (PSPs),
// the memory control blocks (MCBs) in front of environment blocks, and the
// bytes of environment blocks, addressed by segment and offset.
//
// On the host the chain of PSPs has two links: the program's own PSP, whose
// parent is the root command processor, which is its own parent. The
// program's environment block holds the process environment (NAME=value,
// each ended by a zero byte, the block ended by an empty string), with
// COMSPEC=/bin/sh when the host has no COMSPEC. Memory outside the PSPs,
// MCBs and blocks reads as zero and ignores writes.
#include <cstdint>

namespace memory {

constexpr uint16_t PspParentOffset = 0x16;
constexpr uint16_t PspEnvironmentOffset = 0x2C;
constexpr uint16_t McbSizeOffset = 3;  // the block's size in 16-byte paragraphs

uint16_t OwnPsp();
uint8_t PeekByte(uint16_t segment, uint16_t offset);
uint16_t PeekWord(uint16_t segment, uint16_t offset);  // little-endian
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);

}  // namespace memory
