/*
 * Builds the command tail on first demand and then hands out the same editable text. The host's
 * typed text is preferred; otherwise PutArgument rebuilds it from the arguments. Both pass through
 * Put, which cuts at the capacity and records that it did.
 */
#include "platform/commandtail.h"

#include <algorithm>
#include <string_view>

#include "platform/host.h"
#include "platform/runtime.h"

namespace {

Text tail;
bool built = false;
bool overflowed = false;
int capacity = 127;

void Put(std::string_view s) {
  if (int(s.size()) > capacity - tail.Length()) {
    overflowed = true;
    s = s.substr(0, size_t(capacity - tail.Length()));
  }
  tail.Append(s);
}

void PutArgument(std::string_view arg) {
  Put(" ");
  bool needsQuotes = (arg.empty() || arg.find(' ') != std::string_view::npos) &&
                     arg.find('"') == std::string_view::npos;
  if (!needsQuotes) {
    Put(arg);
    return;
  }
  size_t open = 0;
  if (!arg.empty() && arg[0] == '/') {
    size_t colon = arg.find(':');
    // Only a colon before the first blank ends a switch prefix: /k a:b is quoted whole, from its
    // slash.
    if (colon != std::string_view::npos && colon < arg.find(' ')) open = colon + 1;
  }
  Put(arg.substr(0, open));
  Put("\"");
  Put(arg.substr(open));
  Put("\"");
}

}  // namespace

Text& CommandTail() {
  if (!built) {
    built = true;
    std::string_view typed;
    if (host::TypedCommandTail(typed)) {
      Put(typed);
    } else {
      for (int i = 1; i < ProgramArgumentCount(); ++i) PutArgument(ProgramArgument(i));
    }
  }
  return tail;
}

void SetCommandTailCapacity(int newCapacity) { capacity = std::clamp(newCapacity, 0, Text::Capacity); }

bool CommandTailOverflowed() {
  // Builds the tail if need be, since overflowed is set only while building.
  CommandTail();
  return overflowed;
}

void ForgetCommandTail() {
  tail.Clear();
  built = overflowed = false;
  capacity = 127;
}
