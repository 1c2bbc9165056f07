/*
 * Keeps one tail that is filled lazily: the first reader makes the backend call back into
 * AppendToCommandTail, so the settings must be made before that.
 */
#include "platform/core/commandtail.h"

#include <algorithm>
#include <string_view>

#include "platform/core/backend.h"

namespace {

Text tail;
bool built = false;
bool overflowed = false;
int capacity = 127;
bool shellWords = false;

}  // namespace

void AppendToCommandTail(std::string_view s) {
  size_t room = size_t(capacity - tail.Length());
  if (s.size() > room) {
    overflowed = true;
    s = std::string_view(s.data(), room);
  }
  tail.Append(s);
}

Text& CommandTail() {
  if (!built) {
    // Set before the fill, so that a CommandTail call from inside it returns the partial tail
    // instead of recursing.
    built = true;
    backend::FillCommandTail();
  }
  return tail;
}

void SetCommandTailCapacity(int newCapacity) { capacity = std::clamp(newCapacity, 0, Text::Capacity); }

bool CommandTailOverflowed() {
  // Forces the fill, which is what sets the flag.
  CommandTail();
  return overflowed;
}

void TakeArgumentsAsShellWords() { shellWords = true; }

bool ArgumentsAreShellWords() { return shellWords; }

void ForgetCommandTail() {
  tail.Clear();
  built = overflowed = shellWords = false;
  capacity = 127;
}
