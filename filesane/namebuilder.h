#pragma once
// How the name of a short line (sanitiser.cpp) and the wide shortening
// (wideshortening.cpp) put a name together from the line's characters; the
// plain shortening stores its characters as it walks.
#include <bit>
#include <cstdint>
#include <cstring>

#include "filesane/sanitiser.h"
#include "platform/core/widecompares.h"

// What a character of the line becomes in the name: upper-cased, mapped,
// and a blank an underscore. Built with CharMap.
extern uint8_t NameChar[256];

// A name is gathered in one word and stored whole where the processor has
// 64-bit words (the builds with the wide compares): a store of each byte
// that is then read as a word would keep it waiting. Elsewhere a step on 64
// bits takes several instructions, and the bytes are stored one by one.
#ifdef HAVE_WIDE_COMPARES
class NameBuilder {
 public:
  void Add(uint8_t c) {
    chars_ |= uint64_t(c) << shift_;
    shift_ += ShiftStep;
    ++length_;
  }
  ShortName Name() const {
    ShortName name;
    std::memcpy(name.chars, &chars_, MaxNameLength);
    name.length = uint8_t(length_);
    return name;
  }

 private:
  // The first character in the word's first byte in memory.
  static constexpr bool LittleEndian = std::endian::native == std::endian::little;
  static constexpr int ShiftStep = LittleEndian ? 8 : -8;
  uint64_t chars_ = 0;
  int shift_ = LittleEndian ? 0 : 56;
  int length_ = 0;
};
#else
class NameBuilder {
 public:
  NameBuilder() { __builtin_memset(name_.chars, 0, MaxNameLength); }
  void Add(uint8_t c) { name_.chars[name_.length++] = char(c); }
  ShortName Name() const { return name_; }

 private:
  ShortName name_;
};
#endif
static_assert(MaxNameLength == sizeof(uint64_t));
