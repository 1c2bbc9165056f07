// Real memory: the program's own prefix is the start of its segment, and
// the master environment is the root command processor's block, where it
// always is.
#include "platform/memory.h"

#include "platform/doscrt/realmode.h"

namespace memory {

uint16_t OwnPsp() { return realmode::OwnSegment(); }
uint8_t PeekByte(uint16_t segment, uint16_t offset) { return realmode::PeekByte(segment, offset); }
uint16_t PeekWord(uint16_t segment, uint16_t offset) { return realmode::PeekWord(segment, offset); }
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) { realmode::PokeByte(segment, offset, value); }

MasterEnvironmentResult OpenMasterEnvironment() { return MasterEnvironmentResult::Ok; }
MasterEnvironmentResult CloseMasterEnvironment() { return MasterEnvironmentResult::Ok; }
const char* MasterEnvironmentPath() { return ""; }
int MasterEnvironmentHostError() { return 0; }
void WriteMasterEnvironmentFailure(TextOutput&, MasterEnvironmentResult) {}

}  // namespace memory
