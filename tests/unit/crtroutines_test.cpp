// The DOS run-time's routines (platform/doscrt/crtroutines.cpp), compiled for
// the host: the same source the DOS programs call as memmove, memcmp,
// __udivdi3 and the rest, checked against the host's own library and
// division.
#include "platform/doscrt/crtroutines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string Digits() { return "0123456789ABCDEFGHIJ"; }

// A move done the slow, obviously right way: through a copy.
std::string MovedThroughACopy(std::string bytes, size_t to, size_t from, size_t count) {
  const std::string moved = bytes.substr(from, count);
  bytes.replace(to, count, moved);
  return bytes;
}

TEST(CrtRoutinesTest, MoveBytesKeepsOverlappingSourcesIntactBothWays) {
  struct Move {
    size_t to, from, count;
  };
  const Move moves[] = {
      {2, 0, 10},   // destination inside the source, above it
      {0, 2, 10},   // destination below, overlapping
      {1, 0, 19},   // one byte up, almost all of it
      {0, 1, 19},   // one byte down
      {5, 5, 10},   // onto itself
      {10, 0, 10},  // adjacent, no overlap
      {0, 10, 10},
      {3, 7, 0},    // nothing
  };
  for (const Move& move : moves) {
    std::string bytes = Digits();
    void* result = crt::MoveBytes(bytes.data() + move.to, bytes.data() + move.from, move.count);
    EXPECT_EQ(result, bytes.data() + move.to);
    EXPECT_EQ(bytes, MovedThroughACopy(Digits(), move.to, move.from, move.count))
        << "to " << move.to << " from " << move.from << " count " << move.count;
  }
}

TEST(CrtRoutinesTest, CopyAndFillWriteExactlyTheirBytes) {
  std::string bytes = Digits();
  EXPECT_EQ(crt::CopyBytes(bytes.data() + 1, "abc", 3), bytes.data() + 1);
  EXPECT_EQ(crt::FillBytes(bytes.data() + 6, 0x1FF, 2), bytes.data() + 6);  // the value as a byte
  EXPECT_EQ(bytes, "0abc45\xFF\xFF" "89ABCDEFGHIJ");
}

TEST(CrtRoutinesTest, CompareBytesOrdersAsUnsignedBytesAndStopsAtTheCount) {
  struct Comparison {
    std::string left, right;
    size_t count;
    int sign;
  };
  const Comparison comparisons[] = {
      {"abc", "abc", 3, 0},
      {"abc", "abd", 3, -1},
      {"abd", "abc", 3, 1},
      {"abc", "abd", 2, 0},        // the difference lies past the count
      {"", "", 0, 0},
      {"\x80", "\x7F", 1, 1},      // 80h is above 7Fh, not a negative char
      {"a\xFF", "a\x01", 2, 1},
      {std::string("a\0b", 3), std::string("a\0c", 3), 3, -1},  // zero bytes do not end it
  };
  for (const Comparison& c : comparisons) {
    const int result = crt::CompareBytes(c.left.data(), c.right.data(), c.count);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " with " << c.right << ", " << c.count;
    const int host = std::memcmp(c.left.data(), c.right.data(), c.count);
    EXPECT_EQ((result > 0) - (result < 0), (host > 0) - (host < 0));
  }
}

TEST(CrtRoutinesTest, FindByteFindsTheFirstWithinTheCountOnly) {
  const std::string bytes("ab\xE1" "cb\r\n", 7);
  EXPECT_EQ(crt::FindByte(bytes.data(), 'b', bytes.size()), bytes.data() + 1);
  EXPECT_EQ(crt::FindByte(bytes.data(), 0xE1, bytes.size()), bytes.data() + 2);
  EXPECT_EQ(crt::FindByte(bytes.data(), 0x100 + '\r', bytes.size()), bytes.data() + 5);  // the value as a byte
  EXPECT_EQ(crt::FindByte(bytes.data(), '\n', 6), nullptr);
  EXPECT_EQ(crt::FindByte(bytes.data(), 'a', 0), nullptr);
  EXPECT_EQ(crt::TextLength(""), 0u);
  EXPECT_EQ(crt::TextLength("COMSPEC=C:\\COMMAND.COM"), 22u);
}

TEST(CrtRoutinesTest, UnsignedDivisionAtItsEdges) {
  struct Division {
    uint64_t dividend, divisor;
  };
  const Division divisions[] = {
      {0, 1},
      {7, 7},
      {6, 7},
      {UINT32_MAX, 1},
      {0x100000000, 1},                         // the first dividend past 32 bits
      {0x100000000, 0x100000000},
      {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},
      {0xFFFFFFFFFFFFFFFF, 0x100000000},
      {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF},
      {0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFF},
      {0x8000000000000000, 3},
      {0x8000000000000000, 0x8000000000000001},
      {0x123456789ABCDEF0, 0x0FEDCBA9},
      {1573040ull * 1000 * 86400, 36413},       // a day's ticks as LAPSE scales them, and more
  };
  for (const Division& d : divisions) {
    const crt::UnsignedQuotient result = crt::DivideUnsigned(d.dividend, d.divisor);
    EXPECT_EQ(result.quotient, d.dividend / d.divisor) << d.dividend << " / " << d.divisor;
    EXPECT_EQ(result.remainder, d.dividend % d.divisor) << d.dividend << " % " << d.divisor;
  }
}

TEST(CrtRoutinesTest, DivisionByZeroGivesAllOnesAndTheDividend) {
  const crt::UnsignedQuotient result = crt::DivideUnsigned(12345, 0);
  EXPECT_EQ(result.quotient, UINT64_MAX);
  EXPECT_EQ(result.remainder, 12345u);
  EXPECT_EQ(crt::DivideSigned(-5, 0), -1);
  EXPECT_EQ(crt::DivideSigned(5, 0), -1);
  EXPECT_EQ(crt::RemainderSigned(-5, 0), -5);
}

TEST(CrtRoutinesTest, SignedDivisionTruncatesTowardsZero) {
  struct Division {
    int64_t dividend, divisor;
  };
  const Division divisions[] = {
      {7, 2}, {-7, 2}, {7, -2}, {-7, -2}, {0, -3}, {-1, 2},
      {INT64_MIN, 1}, {INT64_MIN, 2}, {INT64_MIN, INT64_MIN}, {INT64_MIN, INT64_MAX},
      {INT64_MAX, INT64_MIN}, {INT64_MAX, -1}, {-0x100000000, 0x7FFFFFFF},
  };
  for (const Division& d : divisions) {
    EXPECT_EQ(crt::DivideSigned(d.dividend, d.divisor), d.dividend / d.divisor) << d.dividend << " / " << d.divisor;
    EXPECT_EQ(crt::RemainderSigned(d.dividend, d.divisor), d.dividend % d.divisor) << d.dividend << " % " << d.divisor;
  }
  // Undefined in C++, defined here: the one quotient that does not fit wraps.
  EXPECT_EQ(crt::DivideSigned(INT64_MIN, -1), INT64_MIN);
  EXPECT_EQ(crt::RemainderSigned(INT64_MIN, -1), 0);
}

// Operands of every pair of bit lengths, so that the 32-bit path and the
// long division meet every shift.
TEST(CrtRoutinesTest, DivisionAgreesWithTheHostOverAllOperandLengths) {
  std::mt19937_64 random(13);
  for (int dividendBits = 1; dividendBits <= 64; ++dividendBits) {
    for (int divisorBits = 1; divisorBits <= 64; ++divisorBits) {
      for (int i = 0; i < 4; ++i) {
        const uint64_t dividend = (random() >> (64 - dividendBits)) | uint64_t{1} << (dividendBits - 1);
        const uint64_t divisor = (random() >> (64 - divisorBits)) | uint64_t{1} << (divisorBits - 1);
        const crt::UnsignedQuotient result = crt::DivideUnsigned(dividend, divisor);
        ASSERT_EQ(result.quotient, dividend / divisor) << dividend << " / " << divisor;
        ASSERT_EQ(result.remainder, dividend % divisor) << dividend << " % " << divisor;
        const auto a = static_cast<int64_t>(dividend);
        const auto b = static_cast<int64_t>(i % 2 == 0 ? divisor : 0 - divisor);
        if (b == -1 && a == INT64_MIN) continue;
        ASSERT_EQ(crt::DivideSigned(a, b), a / b) << a << " / " << b;
        ASSERT_EQ(crt::RemainderSigned(a, b), a % b) << a << " % " << b;
      }
    }
  }
}

}  // namespace
