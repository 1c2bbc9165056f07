#pragma once
// The run-time's string: a length byte and at most 255 single-byte
// characters. Joining or inserting cuts the result to the capacity, never
// grows past it. Positions are 1-based, as the programs' rules count them.
#include <cstdint>
#include <string_view>

class Text {
 public:
  static constexpr int Capacity = 255;

  Text() = default;
  Text(std::string_view s) { Assign(s); }  // NOLINT: texts convert freely

  int Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  std::string_view View() const { return {chars_, length_}; }
  const char* Data() const { return chars_; }
  char* Data() { return chars_; }

  // Character at pos (1..Length) as an unsigned byte; 0 outside the text.
  uint8_t At(int pos) const { return pos >= 1 && pos <= length_ ? uint8_t(chars_[pos - 1]) : 0; }
  void Set(int pos, char c) { if (pos >= 1 && pos <= length_) chars_[pos - 1] = c; }

  void Assign(std::string_view s);
  void SetLength(int n);  // clamps to 0..Capacity
  void Clear() { length_ = 0; }
  void Append(std::string_view s);
  void Append(char c);
  // Removes count characters from pos; a range past the end removes to the end.
  void Delete(int pos, int count);
  // Inserts s before pos (past the end appends); the result is cut to 255.
  void Insert(std::string_view s, int pos);
  // Up to count characters from pos; empty when pos is past the end.
  std::string_view Copy(int pos, int count) const;
  // 1-based position of the first occurrence of s, 0 when absent.
  int Pos(std::string_view s) const;
  int Pos(char c) const;

  friend bool operator==(const Text& a, const Text& b) { return a.View() == b.View(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.View() == b; }

 private:
  uint8_t length_ = 0;
  char chars_[Capacity] = {};
};

// a-z to A-Z; every other byte stays.
inline char UpperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
