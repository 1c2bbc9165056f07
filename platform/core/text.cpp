/*
 * Edits a fixed array in place, with the length byte as the only mark of the end. What adds
 * characters works out the room left before copying, and 1-based positions become offsets by
 * subtracting 1.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <cstring>

void Text::Assign(std::string_view s) {
  length_ = uint8_t(std::min<size_t>(s.size(), Capacity));
  if (length_ > 0) std::memmove(chars_, s.data(), length_);  // an empty view may have no data
}

// Growing exposes whatever bytes the array already holds there.
void Text::SetLength(int n) { length_ = uint8_t(std::clamp(n, 0, Capacity)); }

void Text::Append(std::string_view s) {
  size_t n = std::min<size_t>(s.size(), Capacity - length_);
  if (n > 0) std::memmove(chars_ + length_, s.data(), n);
  length_ = uint8_t(length_ + n);
}

void Text::Append(char c) {
  if (length_ < Capacity) chars_[length_++] = c;
}

void Text::Delete(int pos, int count) {
  if (pos < 1 || pos > length_ || count <= 0) return;
  // With length 5, pos 4 and count 1, tail is 2: one character moves down and the length becomes
  // 4.
  int tail = length_ - (pos - 1);
  if (count >= tail) {
    length_ = uint8_t(pos - 1);
    return;
  }
  std::memmove(chars_ + pos - 1, chars_ + pos - 1 + count, size_t(tail - count));
  length_ = uint8_t(length_ - count);
}

void Text::Insert(std::string_view s, int pos) {
  pos = std::clamp(pos, 1, length_ + 1);
  // Joined aside, so s may be a view of this text. The old end gives way: 3 characters inserted at
  // 1 into 254 leave 252 old ones.
  char joined[Capacity];
  size_t n = size_t(pos - 1);
  std::memcpy(joined, chars_, n);
  size_t take = std::min(s.size(), Capacity - n);
  if (take > 0) std::memcpy(joined + n, s.data(), take);
  n += take;
  take = std::min(size_t(length_ - (pos - 1)), Capacity - n);
  std::memcpy(joined + n, chars_ + pos - 1, take);
  n += take;
  std::memcpy(chars_, joined, n);
  length_ = uint8_t(n);
}

std::string_view Text::Copy(int pos, int count) const {
  if (pos < 1) pos = 1;
  if (pos > length_ || count <= 0) return {};
  return {chars_ + pos - 1, std::min(size_t(count), size_t(length_ - (pos - 1)))};
}

int Text::Pos(std::string_view s) const {
  // An empty s is found at 1, even in an empty text.
  size_t at = View().find(s);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

int Text::Pos(char c) const {
  size_t at = View().find(c);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}
