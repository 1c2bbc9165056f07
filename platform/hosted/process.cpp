// A real host gives each process its memory itself: the program's block
// always has room, and only its prefix is mapped.
#include "platform/process.h"

namespace process {

uint16_t ResizeOwnBlock(uint16_t, uint16_t& largest) {
  largest = 0xFFFF;
  return 0;
}

uint16_t ProgramImageParagraphs() { return 0x10; }

int LongestCommandTail() { return 255; }

}  // namespace process
