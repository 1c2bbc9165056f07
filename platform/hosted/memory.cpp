// Real-mode memory on both real hosts, POSIX and Windows alike: the program
// prefixes and environment blocks of the hosts' memory image, the master
// environment in its file.
#include "platform/memory.h"

#include "platform/hosted/masterfile.h"
#include "platform/hosted/memoryimage.h"

namespace memory {

uint16_t OwnPsp() { return hosted::OwnPspSegment; }
uint8_t PeekByte(uint16_t segment, uint16_t offset) { return hosted::PeekByte(segment, offset); }
uint16_t PeekWord(uint16_t segment, uint16_t offset) { return hosted::PeekWord(segment, offset); }
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) { hosted::PokeByte(segment, offset, value); }

MasterEnvironmentResult OpenMasterEnvironment() { return hosted::OpenMasterFile(); }
MasterEnvironmentResult CloseMasterEnvironment() { return hosted::CloseMasterFile(); }
const char* MasterEnvironmentPath() { return hosted::MasterFilePath(); }
int MasterEnvironmentHostError() { return hosted::MasterFileHostError(); }
void WriteMasterEnvironmentFailure(TextOutput& out, MasterEnvironmentResult result) {
  hosted::WriteMasterFileFailure(out, result);
}

}  // namespace memory
