#include "lapse/environment.h"

#include "platform/core/text.h"
#include "platform/memory.h"

bool GetEnvVar(CountedString& d) {
  if (d.Length() == 0) return false;
  uint16_t segment = memory::PeekWord(memory::OwnPsp(), memory::PspEnvironmentOffset);
  // Offsets stay within the block's segment, as DOS addresses it.
  uint32_t at = 0;
  auto byteAt = [segment](uint32_t offset) -> uint8_t {
    return offset <= 0xFFFF ? memory::PeekByte(segment, uint16_t(offset)) : 0;
  };
  std::string_view name = d.View();
  while (byteAt(at) != 0) {
    size_t matched = 0;
    while (matched < name.size() && byteAt(at + matched) == uint8_t(UpperChar(name[matched]))) ++matched;
    if (matched == name.size() && byteAt(at + matched) == '=') {
      char value[CountedString::MaxCapacity + 1];
      uint32_t from = at + uint32_t(matched) + 1;
      size_t n = 0;
      for (uint8_t c; n < CountedString::MaxCapacity && (c = byteAt(from + n)) != 0; ++n) value[n] = char(c);
      value[n] = '\0';
      CopyAsciiz(value, d);
      return true;
    }
    // The rest of this entry, however long: a DOS block has no limit of its own.
    at += uint32_t(matched);
    while (byteAt(at) != 0) ++at;
    ++at;
  }
  return false;
}
