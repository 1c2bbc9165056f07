#pragma once
// The PC text mode that a host's window stands for, as the BIOS data area
// tells it (0040:004A, 0040:004C): the smallest mode that holds the
// window's rows (25, 43 or 50) at its width.
#include <algorithm>
#include <cstdint>

namespace hosted {

struct TextMode {
  uint8_t columns;     // at most 255, all a byte holds
  uint16_t pageBytes;  // a character and its colour a cell, in whole 256 bytes as the BIOS rounds them
};

constexpr TextMode TextModeOf(int rows, int columns) {
  columns = std::min(columns, 255);
  int modeRows = rows <= 25 ? 25 : rows <= 43 ? 43 : 50;
  int bytes = modeRows * columns * 2;
  return {uint8_t(columns), uint16_t((bytes + 255) / 256 * 256)};
}

}  // namespace hosted
