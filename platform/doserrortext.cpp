/*
 * Turns a DOS error code into its text by using the code as the index into a table, so an entry's
 * position is its meaning.
 */
#include "platform/doserrortext.h"

#include <iterator>

namespace {

// The blank entries hold places: without the one at 14, "Invalid drive" would move from 15 to 14.
constexpr std::string_view ErrorTexts[] = {
    "",
    "Invalid function code",
    "File not found",
    "Path not found",
    "Too many open files",
    "Access denied",
    "Invalid handle",
    "Arena trashed",
    "Not enough memory",
    "Invalid block",
    "Invalid environment",
    "Invalid format",
    "Invalid access code",
    "Invalid data",
    "",
    "Invalid drive",
    "Attempt to remove the current directory",
    "Not same device",
    "No more files",
    "Disk is write-protected",
    "Bad disk unit",
    "Drive not ready",
    "Invalid disk command",
    "CRC error",
    "Invalid length (disk operation)",
    "Seek error",
    "Not an MS-DOS disk",
    "Sector not found",
    "Out of paper",
    "Write fault",
    "Read fault",
    "General failure",
};

}  // namespace

std::string_view DosErrorText(uint16_t code) {
  // The 32 entries cover codes 0 to 31; 32 gives a view with no data.
  return code < std::size(ErrorTexts) ? ErrorTexts[code] : std::string_view();
}
