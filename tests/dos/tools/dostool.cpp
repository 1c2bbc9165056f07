/*
 * Wraps INT 21h calls and text handling for small real-mode DOS programs. A tool takes the command
 * tail, strips words off it with NextWord and turns them into numbers with the parsers, while Line
 * builds output in a fixed buffer that Write hands to DOS. File calls go through one helper that
 * turns the carry flag into a result and keeps the error code for LastError.
 */
#include "tests/dos/tools/dostool.h"

#include "platform/doscrt/realmode.h"

namespace dostool {
namespace {

uint16_t lastError = 0;

bool Dos(realmode::Registers& registers) {
  realmode::Interrupt(0x21, registers);
  // AX holds an error code only when the carry is set, so a later success leaves the last error in
  // place.
  if (registers.Carry()) lastError = registers.ax;
  return !registers.Carry();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view CommandTail() {
  const auto* tail = reinterpret_cast<const char*>(uintptr_t{0x80});
  size_t length = static_cast<unsigned char>(tail[0]);
  // From 81h to the end of the 256-byte PSP there are 127 bytes.
  if (length > 127) length = 127;
  return {tail + 1, length};
}

std::string_view NextWord(std::string_view& rest) {
  size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  size_t end = start;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  // Not substr: its range check throws, and a freestanding build has no throw.
  const std::string_view word(rest.data() + start, end - start);
  // The blank after the word stays in rest and is skipped by the next call: " OUT hi" gives "OUT"
  // and leaves " hi".
  rest.remove_prefix(end);
  return word;
}

bool ParseHex(std::string_view digits, uint32_t& value) {
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (char c : digits) {
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    value = value << 4 | digit;
  }
  return true;
}

bool ParseDecimal(std::string_view digits, int64_t& value) {
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 20) return false;
  uint64_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
  }
  // Negating while unsigned also reaches -9223372036854775808. A magnitude above the signed range
  // keeps its bits, so a caller can cast it back to uint64_t.
  value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

Path::Path(std::string_view name) {
  size_t length = name.size() < sizeof bytes_ - 1 ? name.size() : sizeof bytes_ - 1;
  for (size_t i = 0; i < length; ++i) bytes_[i] = name[i];
  bytes_[length] = '\0';
}

int CreateFile(std::string_view name) {
  const Path path(name);
  realmode::Registers registers;
  registers.ax = 0x3C00;
  registers.cx = 0;
  registers.dx = realmode::Offset(path.c_str());
  return Dos(registers) ? registers.ax : -1;
}

void Close(int handle) {
  realmode::Registers registers;
  registers.ax = 0x3E00;
  registers.bx = static_cast<uint16_t>(handle);
  Dos(registers);
}

bool Write(int handle, std::string_view bytes) {
  realmode::Registers registers;
  registers.ax = 0x4000;
  registers.bx = static_cast<uint16_t>(handle);
  registers.cx = static_cast<uint16_t>(bytes.size());
  registers.dx = realmode::Offset(bytes.data());
  // On a full disk DOS clears the carry but returns a smaller count in AX, hence the comparison.
  return Dos(registers) && registers.ax == bytes.size();
}

uint16_t LastError() { return lastError; }

void Exit(uint8_t code) {
  realmode::Registers registers;
  registers.ax = 0x4C00 | code;
  realmode::Interrupt(0x21, registers);
  __builtin_unreachable();
}

void Fail(std::string_view tool, std::string_view message) {
  Line line;
  line << tool << ": " << message << "\r\n";
  Write(2, line.View());
  Exit(1);
}

Line& Line::operator<<(std::string_view text) {
  for (char c : text) *this << c;
  return *this;
}

Line& Line::operator<<(char c) {
  if (length_ < sizeof bytes_) bytes_[length_++] = c;
  return *this;
}

Line& Line::Hex(uint32_t value, int digits) {
  // Highest digit first: with digits 4 the shifts are 12, 8, 4, 0, so 1C0Dh gives "1C0D".
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *this << "0123456789ABCDEF"[value >> shift & 15];
  return *this;
}

Line& Line::Unsigned(uint64_t value) {
  char digits[20];
  int count = 0;
  // Digits come out lowest first and are written backwards; testing at the end makes 0 print "0".
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *this << digits[--count];
  return *this;
}

Line& Line::Signed(int64_t value) {
  if (value < 0) *this << '-';
  return Unsigned(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
}

}  // namespace dostool
