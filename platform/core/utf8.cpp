#include "platform/core/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/core/widecompares.h"

int Utf8Length(const char* s, size_t n) {
  uint8_t lead = uint8_t(s[0]);
  if (lead < 0x80) return 1;
  // The range of the second byte narrows for some leads: no overlong
  // forms, no surrogates, nothing above U+10FFFF.
  uint8_t low = 0x80, high = 0xBF;
  int length;
  if (lead < 0xC2) {
    return 0;
  } else if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (size_t(i) >= n) return Utf8Unfinished;
    uint8_t next = uint8_t(s[i]);
    if (next < low || next > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

char32_t Utf8Character(const char* s, int length) {
  if (length == 1) return char32_t(uint8_t(s[0]));
  char32_t c = char32_t(uint8_t(s[0]) & (0x7F >> length));
  for (int i = 1; i < length; ++i) c = c << 6 | char32_t(uint8_t(s[i]) & 0x3F);
  return c;
}

size_t Utf8Prefix(std::string_view s, size_t characters) {
  if (s.size() <= characters) return s.size();  // no character is shorter than a byte
  size_t at = 0;
  for (; characters > 0 && at < s.size(); --characters) {
    int length = uint8_t(s[at]) < 0x80 ? 1 : Utf8Length(s.data() + at, s.size() - at);
    at += length > 0 ? size_t(length) : 1;  // an unfinished one at the end is no character either
  }
  return at;
}

// 64 bytes at a time where the processor compares 16 at once, then a word
// at a time, and a short text in two loads that may overlap.
bool IsAscii(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t seen = 0;
#ifdef HAVE_WIDE_COMPARES
  if (n >= 64) {
    __m128i any = _mm_setzero_si128();
    for (; n >= 64; p += 64, n -= 64) {
      for (int block = 0; block < 4; ++block) {
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block)));
      }
    }
    if (_mm_movemask_epi8(any) != 0) return false;
  }
#endif
  if (n >= 8) {
    for (uint64_t word; n > 8; p += 8, n -= 8) {
      std::memcpy(&word, p, 8);
      seen |= word;
    }
    uint64_t last;
    std::memcpy(&last, p + n - 8, 8);
    seen |= last;
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    seen = head | tail;
  } else {
    for (; n > 0; --n) seen |= uint8_t(*p++);
  }
  return (seen & 0x8080808080808080ULL) == 0;
}
