// Written as plain loops: on DOS the compiler is freestanding and never
// turns them back into calls of the routines they implement.
#include "platform/dos/crtroutines.h"

namespace crt {

void* CopyBytes(void* destination, const void* source, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (count-- != 0) *to++ = *from++;
  return destination;
}

void* MoveBytes(void* destination, const void* source, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  // Upwards unless the destination starts inside the source, where an
  // upward copy would overwrite bytes before they are read.
  if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= count) {
    while (count-- != 0) *to++ = *from++;
  } else {
    while (count-- != 0) to[count] = from[count];
  }
  return destination;
}

void* FillBytes(void* destination, int value, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  while (count-- != 0) *to++ = static_cast<unsigned char>(value);
  return destination;
}

int CompareBytes(const void* left, const void* right, size_t count) {
  const auto* a = static_cast<const unsigned char*>(left);
  const auto* b = static_cast<const unsigned char*>(right);
  for (; count != 0; --count, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

const void* FindByte(const void* bytes, int value, size_t count) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  for (; count != 0; --count, ++at) {
    if (*at == static_cast<unsigned char>(value)) return at;
  }
  return nullptr;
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
