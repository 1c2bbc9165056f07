#include "platform/core/doserrortext.h"

#include <cstring>

namespace {

// The texts in code order from 0 (those of 0 and 14 are empty), each ended
// by a zero byte: a table of views would take 8 bytes more a text.
constexpr char ErrorTexts[] =
    "\0"
    "Invalid function code\0"
    "File not found\0"
    "Path not found\0"
    "Too many open files\0"
    "Access denied\0"
    "Invalid handle\0"
    "Arena trashed\0"
    "Not enough memory\0"
    "Invalid block\0"
    "Invalid environment\0"
    "Invalid format\0"
    "Invalid access code\0"
    "Invalid data\0"
    "\0"
    "Invalid drive\0"
    "Attempt to remove the current directory\0"
    "Not same device\0"
    "No more files\0"
    "Disk is write-protected\0"
    "Bad disk unit\0"
    "Drive not ready\0"
    "Invalid disk command\0"
    "CRC error\0"
    "Invalid length (disk operation)\0"
    "Seek error\0"
    "Not an MS-DOS disk\0"
    "Sector not found\0"
    "Out of paper\0"
    "Write fault\0"
    "Read fault\0"
    "General failure\0";
constexpr uint16_t TextCount = 32;
static_assert([] {
  int ends = 0;
  for (char c : ErrorTexts) ends += c == '\0';
  return ends == TextCount + 1;  // and the literal's own
}());

}  // namespace

std::string_view DosErrorText(uint16_t code) {
  if (code >= TextCount) return {};
  const char* text = ErrorTexts;
  for (; code > 0; --code) text += std::strlen(text) + 1;
  return text;
}
