#include <string>
#include <string_view>
#include <vector>

#include "platform/hosted/memoryimage.h"

namespace hosted {

// A DOS block is addressed with 16-bit offsets; entries that would not fit
// into 64 KiB are left out whole rather than cut.
std::vector<uint8_t> EnvironmentBlockOf(const std::vector<std::string>& entries, std::string_view comspec) {
  constexpr size_t Limit = 0xFFF0;
  std::vector<uint8_t> block;
  bool hasComspec = false;
  auto add = [&block](std::string_view entry) {
    if (block.size() + entry.size() + 2 > Limit) return;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  };
  for (const std::string& entry : entries) {
    if (entry.compare(0, 8, "COMSPEC=") == 0) hasComspec = true;
    add(entry);
  }
  if (!hasComspec) add(comspec);  // as a DOS loader provides one
  block.push_back(0);
  return block;
}

}  // namespace hosted
