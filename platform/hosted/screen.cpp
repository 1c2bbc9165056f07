// The screen's size as the BIOS reports it, from the host's window.
#include <algorithm>

#include "platform/bios.h"
#include "platform/hosted/window.h"

namespace bios {

uint8_t ScreenColumns() {
  int rows, columns;
  if (!hosted::WindowSize(rows, columns)) return 80;
  return uint8_t(std::min(columns, 255));
}

uint16_t VideoPageBytes() {
  int rows = 25, columns = 80;
  hosted::WindowSize(rows, columns);
  columns = std::min(columns, 255);
  int modeRows = rows <= 25 ? 25 : rows <= 43 ? 43 : 50;
  int bytes = modeRows * columns * 2;
  return uint16_t((bytes + 255) / 256 * 256);  // the BIOS rounds the page to 256 bytes
}

}  // namespace bios
