// The program's own environment block on POSIX: the process environment.
#include <string_view>
#include <vector>

#include "platform/hosted/regions.h"

extern char** environ;

namespace hosted {

// A DOS block is addressed with 16-bit offsets; entries that would not fit
// into 64 KiB are left out whole rather than cut.
std::vector<uint8_t> OwnEnvironmentBlock() {
  constexpr size_t Limit = 0xFFF0;
  std::vector<uint8_t> block;
  bool hasComspec = false;
  auto add = [&block](std::string_view entry) {
    if (block.size() + entry.size() + 2 > Limit) return;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (entry.empty()) continue;
    if (entry.substr(0, 8) == "COMSPEC=") hasComspec = true;
    add(entry);
  }
  if (!hasComspec) add("COMSPEC=/bin/sh");  // as a DOS loader provides one
  block.push_back(0);
  return block;
}

}  // namespace hosted
