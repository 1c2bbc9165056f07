#pragma once
// Turns a line of text into a DOS file name of at most eight characters.
#include <cstdint>
#include <cstring>
#include <string_view>

constexpr int MaxNameLength = 8;

// The replacement of every input character, built by StartSanitiser.
extern char CharMap[256];

// Builds CharMap and asks the processor for the fastest compares it has:
// once, before the first SanitiseName.
void StartSanitiser();

struct ShortName {
  char chars[MaxNameLength];
  uint8_t length = 0;
  std::string_view View() const { return {chars, length}; }
  // Whether every character is ASCII, which any text takes as it is.
  bool IsAscii() const {
    uint64_t all;
    std::memcpy(&all, chars, sizeof all);
    return (all & 0x8080808080808080ULL) == 0;
  }
};

// The name of a line of code page 437 characters (at most 255): the line
// upper-cased and mapped, shortened to MaxNameLength from its end, its
// blanks turned into underscores, cut to MaxNameLength.
ShortName SanitiseName(std::string_view nameLine);
