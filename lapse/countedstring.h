#pragma once
// LAPSE's string: a capacity, a length and the characters, with a zero byte
// kept after the last character, so that the text can be handed to DOS as a
// zero-terminated path, and the length byte with the characters has the
// layout of a DOS command tail. Positions are 1-based.
#include <cstdint>
#include <string_view>
#include <type_traits>

class CountedString {
 public:
  static constexpr int MaxCapacity = 255;

  explicit constexpr CountedString(uint8_t capacity) {
    bytes_[0] = uint8_t(MaxCapacity - capacity);
    bytes_[1] = 0;
    bytes_[2] = 0;
    // A constant string is defined whole; one made at run time leaves its
    // room as it finds it, as nothing past the zero byte is ever read.
    if (std::is_constant_evaluated()) {
      for (size_t i = 3; i < sizeof bytes_; ++i) bytes_[i] = 0;
    }
  }

  int Capacity() const { return MaxCapacity - bytes_[0]; }
  int Length() const { return bytes_[1]; }
  std::string_view View() const { return {Chars(), size_t(Length())}; }
  const char* Chars() const { return reinterpret_cast<const char*>(bytes_ + 2); }
  char* Chars() { return reinterpret_cast<char*>(bytes_ + 2); }
  // The length byte followed by the characters.
  const uint8_t* CountedBytes() const { return bytes_ + 1; }

  // Sets the length (at most the capacity) and writes the zero byte after
  // it; the characters up to it are those written before.
  void SetLength(int length);

 private:
  // What the capacity falls short of the largest, the length, the
  // characters and the zero byte: a string of the largest capacity starts
  // as zero bytes, which a DOS program's .bss holds without a byte in the
  // program file.
  uint8_t bytes_[2 + MaxCapacity + 1];
};

// d := the source (a count byte, then the characters), cut to d's capacity.
void CopyCounted(const uint8_t* source, CountedString& d);
// d := the characters up to the source's zero byte, at most d's capacity.
void CopyAsciiz(const char* source, CountedString& d);
// d := s, cut to d's capacity.
void CopyText(const CountedString& s, CountedString& d);
// Inserts s before position p of d, cut to d's capacity. p outside 1..255
// changes nothing; p past the end appends.
void InsertText(std::string_view s, CountedString& d, uint16_t p);
// Removes n characters from position p. p = 0, p past the end or n = 0
// changes nothing; a range reaching past the end keeps the first p - 1.
void DeleteText(CountedString& d, uint16_t p, uint16_t n);
// Only the blank 20h counts as a blank.
void TrimTextRight(CountedString& d);
void TrimTextLeft(CountedString& d);
void TrimText(CountedString& d);
// d := the decimal digits of value, right-aligned with pad to at least width
// characters; width is first cut to d's capacity, and a longer result keeps
// only its first capacity characters.
void FormatUnsigned(uint16_t value, char pad, uint8_t width, CountedString& d);
