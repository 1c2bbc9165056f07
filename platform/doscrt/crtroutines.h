#pragma once
// The routines a freestanding build asks of its run-time (block moves and
// compares, and 64-bit division, which a 386 cannot do in one instruction),
// as plain functions. On DOS, crtsymbols.cpp gives them the names the
// compiler calls (memcpy, __udivdi3, ...); on the build host the unit tests
// call them directly, so the same source is tested on both.
#include <cstddef>
#include <cstdint>

namespace crt {

void* CopyBytes(void* destination, const void* source, size_t count);  // memcpy
void* MoveBytes(void* destination, const void* source, size_t count);  // memmove: overlap allowed
void* FillBytes(void* destination, int value, size_t count);           // memset
int CompareBytes(const void* left, const void* right, size_t count);   // memcmp: as unsigned bytes
const void* FindByte(const void* bytes, int value, size_t count);      // memchr
size_t TextLength(const char* text);                                   // strlen

// Quotient and remainder with 32-bit operations only. A division by zero,
// undefined in C++, is defined here: the quotient is all ones and the
// remainder is the dividend. The signed forms truncate towards zero, the
// remainder takes the dividend's sign, and the smallest value divided by -1
// wraps to itself.
struct UnsignedQuotient {
  uint64_t quotient;
  uint64_t remainder;
};
UnsignedQuotient DivideUnsigned(uint64_t dividend, uint64_t divisor);
int64_t DivideSigned(int64_t dividend, int64_t divisor);
int64_t RemainderSigned(int64_t dividend, int64_t divisor);

}  // namespace crt
