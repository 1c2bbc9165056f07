/*
 * Converts between code page 437 and the streams' UTF-8, both ways under one shared set of
 * conventions. Without utf8 there, or for ASCII text, the caller's own view comes back and its
 * buffer stays untouched; otherwise the result points into that buffer.
 */
#include "platform/textconventions.h"

#include <cstdint>
#include <cstring>

#include "platform/hosted/codepage437.h"
#include "platform/hosted/textconventions.h"
#include "platform/utf8.h"

namespace {

TextConventions conventions;

// Most text is ASCII, which both sides write alike: a word at a time.
bool IsAscii(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t seen = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    seen |= word;
  }
  // The last 0 to 7 bytes gather in the lowest byte of seen, whose top bit the mask covers too.
  for (; n > 0; --n) seen |= uint8_t(*p++);
  return (seen & 0x8080808080808080ULL) == 0;
}

}  // namespace

const TextConventions& Conventions() { return conventions; }

namespace hosted {

void SetTextConventions(const TextConventions& c) { conventions = c; }

}  // namespace hosted

std::string_view ToStreamText(std::string_view codes, char* room) {
  if (!conventions.utf8 || IsAscii(codes)) return codes;
  size_t n = 0;
  // room must hold the UTF-8 of all codes together; n only counts what was written.
  for (char c : codes) n += cp437::Utf8Of(uint8_t(c), room + n);
  return {room, n};
}

std::string_view FromStreamText(std::string_view line, Text& codes) {
  if (!conventions.utf8 || IsAscii(line)) return line;
  codes.Clear();
  for (size_t at = 0; at < line.size();) {
    int length = Utf8Length(line.data() + at, line.size() - at);
    uint8_t code = uint8_t(line[at]);  // ASCII, or a byte of no character
    if (length > 1) {
      if (!cp437::CodeOf(Utf8Character(line.data() + at, length), code)) code = 0xFF;
    } else {
      length = 1;
    }
    codes.Append(char(code));
    at += size_t(length);
  }
  return codes.View();
}
