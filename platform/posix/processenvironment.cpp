// The program's own environment block on POSIX: the process environment.
#include <string>
#include <vector>

#include "platform/hosted/memoryimage.h"

extern char** environ;

namespace hosted {

std::vector<uint8_t> OwnEnvironmentBlock() {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (**e != '\0') entries.emplace_back(*e);
  }
  return EnvironmentBlockOf(entries, "COMSPEC=/bin/sh");
}

}  // namespace hosted
