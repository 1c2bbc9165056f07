// The block routines are the processor's string instructions, which move,
// fill, compare and search a byte a clock or so where a loop of compiled
// 32-bit code in a 16-bit segment takes several instructions a byte; the
// same few lines assemble for the build host, where the unit tests run
// them. On DOS the compiler is freestanding and never turns the loops of
// the division below back into calls of the routines they implement.
#include "platform/doscrt/crtroutines.h"

namespace crt {

// The direction flag is clear between calls, as both ABIs want it.

void* CopyBytes(void* destination, const void* source, size_t count) {
  void* to = destination;
  asm volatile("rep movsb" : "+D"(to), "+S"(source), "+c"(count) : : "memory");
  return destination;
}

void* MoveBytes(void* destination, const void* source, size_t count) {
  // Upwards unless the destination starts inside the source, where an
  // upward copy would overwrite bytes before they are read; downwards from
  // the last byte otherwise.
  if (reinterpret_cast<uintptr_t>(destination) - reinterpret_cast<uintptr_t>(source) >= count) {
    return CopyBytes(destination, source, count);
  }
  if (count == 0) return destination;
  auto* to = static_cast<unsigned char*>(destination) + count - 1;
  const auto* from = static_cast<const unsigned char*>(source) + count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
  return destination;
}

void* FillBytes(void* destination, int value, size_t count) {
  void* to = destination;
  asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
  return destination;
}

int CompareBytes(const void* left, const void* right, size_t count) {
  if (count == 0) return 0;
  const auto* a = static_cast<const unsigned char*>(left);
  const auto* b = static_cast<const unsigned char*>(right);
  bool equal;
  // REPE CMPSB stops after the first pair that differs.
  asm("repe cmpsb" : "=@ccz"(equal), "+S"(a), "+D"(b), "+c"(count) : : "memory");
  if (equal) return 0;
  return a[-1] < b[-1] ? -1 : 1;
}

const void* FindByte(const void* bytes, int value, size_t count) {
  if (count == 0) return nullptr;
  const auto* at = static_cast<const unsigned char*>(bytes);
  bool found;
  // REPNE SCASB stops just after the first byte equal to AL.
  asm("repne scasb" : "=@ccz"(found), "+D"(at), "+c"(count) : "a"(value) : "memory");
  return found ? at - 1 : nullptr;
}

size_t TextLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

UnsignedQuotient DivideUnsigned(uint64_t dividend, uint64_t divisor) {
  if (divisor == 0) return {~uint64_t{0}, dividend};
  if (divisor > dividend) return {0, dividend};
  if (dividend >> 32 == 0) {
    // Both fit 32 bits: the processor's own division.
    const auto n = static_cast<uint32_t>(dividend);
    const auto d = static_cast<uint32_t>(divisor);
    return {n / d, n % d};
  }
  // Long division, one quotient bit a step, from the divisor shifted up
  // under the dividend's highest bit.
  const int shift = __builtin_clzll(divisor) - __builtin_clzll(dividend);
  uint64_t step = divisor << shift;
  uint64_t quotient = 0;
  uint64_t remainder = dividend;
  for (int bit = shift; bit >= 0; --bit) {
    quotient <<= 1;
    if (remainder >= step) {
      remainder -= step;
      quotient |= 1;
    }
    step >>= 1;
  }
  return {quotient, remainder};
}

namespace {
uint64_t Magnitude(int64_t value) {
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}
}  // namespace

int64_t DivideSigned(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return -1;
  const uint64_t quotient = DivideUnsigned(Magnitude(dividend), Magnitude(divisor)).quotient;
  return static_cast<int64_t>((dividend < 0) != (divisor < 0) ? 0 - quotient : quotient);
}

int64_t RemainderSigned(int64_t dividend, int64_t divisor) {
  const uint64_t remainder = DivideUnsigned(Magnitude(dividend), Magnitude(divisor)).remainder;
  return static_cast<int64_t>(dividend < 0 ? 0 - remainder : remainder);
}

}  // namespace crt
