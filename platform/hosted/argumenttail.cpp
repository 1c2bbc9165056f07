/*
 * Rebuilds one command line from separate arguments, starting at argument 1 because 0 is not part
 * of the tail, and quotes again those that blanks would split.
 */
#include "platform/hosted/argumenttail.h"

#include <string_view>

#include "platform/host.h"
#include "platform/runtime.h"

namespace hosted {
namespace {

void AppendArgument(std::string_view arg) {
  AppendToCommandTail(" ");
  bool needsQuotes = (arg.empty() || arg.find(' ') != std::string_view::npos) &&
                     arg.find('"') == std::string_view::npos;
  if (!needsQuotes) {
    AppendToCommandTail(arg);
    return;
  }
  size_t open = 0;
  if (!arg.empty() && arg[0] == '/') {
    size_t colon = arg.find(':');
    // The colon counts only before the first blank: "/a b:c" is quoted whole, since its colon is
    // not the switch's own.
    if (colon != std::string_view::npos && colon < arg.find(' ')) open = colon + 1;
  }
  AppendToCommandTail(arg.substr(0, open));
  AppendToCommandTail("\"");
  AppendToCommandTail(arg.substr(open));
  AppendToCommandTail("\"");
}

}  // namespace

void AppendArgumentsToCommandTail() {
  for (int i = 1; i < ProgramArgumentCount(); ++i) AppendArgument(ProgramArgument(i));
}

}  // namespace hosted
