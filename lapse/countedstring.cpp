/*
 * Text changes end in SetLength, which keeps the count within the capacity and the zero byte
 * behind the last character. Copies, insertion, the left trim and number formatting hand their
 * characters to Assign, while the right trim and deletion shorten the string in place. Text that
 * does not fit is dropped from its end without a report.
 */
#include "lapse/countedstring.h"

#include <algorithm>
#include <cstring>

void CountedString::SetLength(int length) {
  // Clamped before the narrowing to a byte, so 300 at capacity 255 becomes 255 and not 44.
  bytes_[1] = uint8_t(std::clamp(length, 0, Capacity()));
  Chars()[bytes_[1]] = '\0';
}

namespace {

void Assign(std::string_view s, CountedString& d) {
  size_t n = std::min(s.size(), size_t(d.Capacity()));
  // The ranges may overlap, as when TrimTextLeft passes d's own tail.
  if (n > 0) std::memmove(d.Chars(), s.data(), n);
  d.SetLength(int(n));
}

}  // namespace

void CopyCounted(const uint8_t* source, CountedString& d) {
  Assign({reinterpret_cast<const char*>(source + 1), source[0]}, d);
}

void CopyAsciiz(const char* source, CountedString& d) {
  size_t n = 0;
  while (n < size_t(d.Capacity()) && source[n] != '\0') ++n;
  Assign({source, n}, d);
}

void CopyText(const CountedString& s, CountedString& d) { Assign(s.View(), d); }

void InsertText(std::string_view s, CountedString& d, uint16_t p) {
  if (p < 1 || p > CountedString::MaxCapacity) return;
  size_t front = std::min(size_t(p - 1), size_t(d.Length()));
  // Joined aside, so s may be part of d; front and back make at most 255 characters and s adds at
  // most 255.
  char joined[3 * CountedString::MaxCapacity];
  std::memcpy(joined, d.Chars(), front);
  size_t inserted = std::min(s.size(), size_t(CountedString::MaxCapacity));
  if (inserted > 0) std::memcpy(joined + front, s.data(), inserted);
  size_t back = size_t(d.Length()) - front;
  std::memcpy(joined + front + inserted, d.Chars() + front, back);
  Assign({joined, front + inserted + back}, d);
}

void DeleteText(CountedString& d, uint16_t p, uint16_t n) {
  int length = d.Length();
  if (p == 0 || p > length || n == 0) return;
  if (int(p) + int(n) > length) {
    d.SetLength(p - 1);
    return;
  }
  // In abcde, p = 3 and n = 2 move one character and leave abe.
  std::memmove(d.Chars() + p - 1, d.Chars() + p - 1 + n, size_t(length - (p - 1) - n));
  d.SetLength(length - n);
}

void TrimTextRight(CountedString& d) {
  int length = d.Length();
  while (length > 0 && d.Chars()[length - 1] == ' ') --length;
  d.SetLength(length);
}

void TrimTextLeft(CountedString& d) {
  std::string_view text = d.View();
  size_t blanks = 0;
  while (blanks < text.size() && text[blanks] == ' ') ++blanks;
  Assign({text.data() + blanks, text.size() - blanks}, d);
}

void TrimText(CountedString& d) {
  TrimTextRight(d);
  TrimTextLeft(d);
}

void FormatUnsigned(uint16_t value, char pad, uint8_t width, CountedString& d) {
  char digits[5];
  int count = 0;
  // Runs at least once, so 0 gives one digit; the digits come lowest first and are reversed below.
  do {
    digits[count++] = char('0' + value % 10);
    value = uint16_t(value / 10);
  } while (value != 0);
  int padded = std::min(int(width), d.Capacity());
  char formatted[CountedString::MaxCapacity + 5];
  int n = 0;
  for (int i = count; i < padded; ++i) formatted[n++] = pad;
  while (count > 0) formatted[n++] = digits[--count];
  Assign({formatted, size_t(n)}, d);
}
