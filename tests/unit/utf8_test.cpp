#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Every length up to 200, through each of the ways IsAscii takes (a few
// bytes, words, blocks of 64 and what follows them), with one byte above
// 127 at each position in turn; bytes above 127 just outside the text do
// not count, so that no load reads past either end of it.
TEST(IsAsciiTest, FindsAHighByteAtEveryPositionOfEveryLength) {
  for (size_t length = 0; length <= 200; ++length) {
    std::string bytes(length + 2, 'a');
    bytes.front() = '\xFF';
    bytes.back() = '\x80';
    for (size_t i = 1; i <= length; ++i) bytes[i] = char(0x20 + i % 0x5F);  // printable ASCII
    const std::string_view text(bytes.data() + 1, length);
    EXPECT_TRUE(IsAscii(text)) << "length " << length;
    for (size_t at = 0; at < length; ++at) {
      const char kept = bytes[1 + at];
      bytes[1 + at] = char(0x80 | at);
      EXPECT_FALSE(IsAscii(text)) << "length " << length << ", high byte at " << at;
      bytes[1 + at] = kept;
    }
  }
}

}  // namespace
