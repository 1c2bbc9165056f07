#include "platform/core/textconventions.h"

#include <cstdint>
#include <cstring>

#include "platform/core/utf8.h"
#include "platform/hosted/codepage437.h"
#include "platform/hosted/streamtext.h"

namespace {

TextConventions conventions;

}  // namespace

const TextConventions& Conventions() { return conventions; }

namespace hosted {

void SetTextConventions(const TextConventions& c) { conventions = c; }

}  // namespace hosted

std::string_view ToStreamText(std::string_view codes, char* room) {
  if (!conventions.utf8 || IsAscii(codes)) return codes;
  size_t n = 0;
  for (char c : codes) n += cp437::Utf8Of(uint8_t(c), room + n);
  return {room, n};
}

namespace {

// Kept apart from the test before it, so that a line that needs no
// decoding costs only the test.
[[gnu::noinline]] std::string_view Decode(std::string_view line, Text& codes) {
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

}  // namespace

std::string_view FromStreamText(std::string_view line, Text& codes) {
  if (!conventions.utf8 || IsAscii(line)) return line;
  return Decode(line, codes);
}
