#pragma once
// Real-mode memory as the suite reads it: program segment prefixes (PSPs),
// the memory control blocks (MCBs) in front of environment blocks, and the
// bytes of environment blocks, addressed by segment and offset.
//
// On the host the chain of PSPs has two links: the program's own PSP, whose
// parent is the root command processor, which is its own parent. The
// program's environment block holds the process environment (NAME=value,
// each ended by a zero byte, the block ended by an empty string), with
// COMSPEC=/bin/sh when the host has no COMSPEC. The root's environment block
// is there only between OpenMasterEnvironment and CloseMasterEnvironment;
// otherwise the root's environment segment word is 0. Memory outside the
// PSPs, MCBs and blocks reads as zero and ignores writes.
//
// Implemented for each backend in:
//   POSIX:     platform/hosted/memory.cpp
//   Windows:   platform/hosted/memory.cpp
//   DOS:       platform/dos/memory.cpp
//   simulated: platform/sim/memory.cpp
#include <cstdint>

#include "platform/core/text.h"

class TextOutput;

namespace memory {

constexpr uint16_t PspParentOffset = 0x16;
constexpr uint16_t PspEnvironmentOffset = 0x2C;
constexpr uint16_t McbSizeOffset = 3;  // the block's size in 16-byte paragraphs

uint16_t OwnPsp();
uint8_t PeekByte(uint16_t segment, uint16_t offset);
uint16_t PeekWord(uint16_t segment, uint16_t offset);  // little-endian
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);

// The root command processor's environment block, the master environment.
// On the host it is a file whose size is the block's (a multiple of 16, from
// 16 to 32768 bytes): the one named by MASTERENV, or else the login
// session's own file in a private folder of the user ($XDG_RUNTIME_DIR when
// it is the user's with mode 0700, else a folder of the user's own under the
// temporary directory, created with mode 0700). A missing file is created
// empty, 1024 bytes. Open takes an exclusive lock that concurrent users of
// the same file wait for, and maps the block with its MCB; Close writes the
// block back whole and atomically when it changed and releases the lock. A
// program that ends without Close leaves the file as it was.
enum class MasterEnvironmentResult : uint8_t {
  Ok,
  UnsafeFolder,     // the private folder is a symbolic link, another user's, or open to others
  SymbolicLink,     // the file or its lock file is a symbolic link
  NotARegularFile,
  BadSize,
  HostError,        // MasterEnvironmentHostError tells why
};
MasterEnvironmentResult OpenMasterEnvironment();
MasterEnvironmentResult CloseMasterEnvironment();
// For messages: the file, or the folder refused; the host's error number.
const char* MasterEnvironmentPath();
int MasterEnvironmentHostError();
// What a failed Open or Close means, with the file or folder and the host's
// reason, written to out without a line end: whole, however long the path.
void WriteMasterEnvironmentFailure(TextOutput& out, MasterEnvironmentResult result);

}  // namespace memory
