#pragma once
// What the DOSBox tests' own DOS tools share: the command tail, words, DOS
// file handles, and a line of text to write. Test-only code, straight on
// the real-mode primitives of platform/doscrt/ (the tools do not use the
// suite's platform layer, so that they test it rather than depend on it).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dostool {

// The command tail at PSP:80h, without its count byte and end.
std::string_view CommandTail();
// The next word of rest (blanks and tabs between words), taken off rest;
// empty when nothing is left.
std::string_view NextWord(std::string_view& rest);

bool ParseHex(std::string_view digits, uint32_t& value);      // 1 to 8 hexadecimal digits
bool ParseDecimal(std::string_view digits, int64_t& value);  // an optional '-', then digits

// DOS handles: -1 when DOS refused.
int CreateFile(std::string_view name);      // 3Ch, truncated if it exists
void Close(int handle);
bool Write(int handle, std::string_view bytes);
// The DOS error of the last call that failed.
uint16_t LastError();

[[noreturn]] void Exit(uint8_t code);
// "TOOL: message" and a line end on the standard error, then exit code 1.
[[noreturn]] void Fail(std::string_view tool, std::string_view message);

// A zero-terminated copy of a name, for DOS calls.
class Path {
 public:
  explicit Path(std::string_view name);
  const char* c_str() const { return bytes_; }

 private:
  char bytes_[128];
};

// A line being put together, at most 255 bytes (more is dropped).
class Line {
 public:
  Line& operator<<(std::string_view text);
  Line& operator<<(char c);
  // Numbers go through Hex, Unsigned or Signed, never as a character.
  Line& operator<<(int) = delete;
  Line& operator<<(unsigned) = delete;
  Line& Hex(uint32_t value, int digits);
  Line& Unsigned(uint64_t value);
  Line& Signed(int64_t value);
  std::string_view View() const { return {bytes_, length_}; }

 private:
  char bytes_[255];
  size_t length_ = 0;
};

}  // namespace dostool
