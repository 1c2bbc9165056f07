// The names under which compiled code calls its run-time: block moves for
// struct copies and for the standard library's char_traits, 64-bit division
// for `/` and `%` on 64-bit integers. A name a link asks for and misses
// belongs here, over a routine of crtroutines.cpp.
#include "platform/doscrt/crtroutines.h"

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
  return crt::CopyBytes(destination, source, count);
}
void* memmove(void* destination, const void* source, size_t count) {
  return crt::MoveBytes(destination, source, count);
}
void* memset(void* destination, int value, size_t count) {
  return crt::FillBytes(destination, value, count);
}
int memcmp(const void* left, const void* right, size_t count) {
  return crt::CompareBytes(left, right, count);
}
void* memchr(const void* bytes, int value, size_t count) {
  return const_cast<void*>(crt::FindByte(bytes, value, count));
}
size_t strlen(const char* text) { return crt::TextLength(text); }

uint64_t __udivdi3(uint64_t dividend, uint64_t divisor) {
  return crt::DivideUnsigned(dividend, divisor).quotient;
}
uint64_t __umoddi3(uint64_t dividend, uint64_t divisor) {
  return crt::DivideUnsigned(dividend, divisor).remainder;
}
int64_t __divdi3(int64_t dividend, int64_t divisor) { return crt::DivideSigned(dividend, divisor); }
int64_t __moddi3(int64_t dividend, int64_t divisor) { return crt::RemainderSigned(dividend, divisor); }

}  // extern "C"
