#pragma once
// The structure of UTF-8 text, for the streams that carry it: where a
// character ends and how many bytes a count of characters takes. A byte that
// begins no well-formed character counts as a character of its own, so that
// any bytes are text.
#include <cstddef>
#include <string_view>

// Utf8Length's answer for bytes that end inside a character which the
// bytes after them could still complete.
constexpr int Utf8Unfinished = -1;

// The bytes of the well-formed character at the start of the n bytes at s
// (n at least 1): 1 to 4; 0 when none starts there; Utf8Unfinished when the
// n bytes are the beginning of one.
int Utf8Length(const char* s, size_t n);

// The code point of the well-formed character of `length` bytes at s.
char32_t Utf8Character(const char* s, int length);

// The bytes that the first `characters` characters of s take (all of s when
// it has fewer); a character is never split.
size_t Utf8Prefix(std::string_view s, size_t characters);

// Whether every byte of s is ASCII, which is the same text in UTF-8 and in
// code page 437.
bool IsAscii(std::string_view s);
