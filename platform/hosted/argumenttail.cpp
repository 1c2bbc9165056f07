#include "platform/hosted/argumenttail.h"

#include <string_view>

#include "platform/core/backend.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"

namespace hosted {
namespace {

// An argument in the double quotes the shell took from it, as DOS would
// have passed it; `switches`: a switch with a value gets them after its colon.
void AppendDosArgument(std::string_view arg, bool switches) {
  bool needsQuotes = (arg.empty() || arg.find(' ') != std::string_view::npos) &&
                     arg.find('"') == std::string_view::npos;
  if (!needsQuotes) {
    AppendToCommandTail(arg);
    return;
  }
  size_t open = 0;
  if (switches && !arg.empty() && arg[0] == '/') {
    size_t colon = arg.find(':');
    if (colon != std::string_view::npos && colon < arg.find(' ')) open = colon + 1;
  }
  AppendToCommandTail(arg.substr(0, open));
  AppendToCommandTail("\"");
  AppendToCommandTail(arg.substr(open));
  AppendToCommandTail("\"");
}

bool StandsBareForTheShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

// A first word that the shell would read as more than a command's name:
// an assignment, or a reserved word of a POSIX shell or bash.
bool IsMoreThanAName(std::string_view word) {
  static constexpr std::string_view ReservedWords[] = {
      "if", "then", "else", "elif", "fi", "do", "done", "case", "esac", "while", "until",
      "for", "in", "function", "select", "time", "coproc",
  };
  if (word.find('=') != std::string_view::npos) return true;
  for (std::string_view reserved : ReservedWords) {
    if (word == reserved) return true;
  }
  return false;
}

void AppendShellWord(std::string_view word, bool commandName) {
  bool bare = !word.empty() && !(commandName && IsMoreThanAName(word));
  for (char c : word) bare = bare && StandsBareForTheShell(c);
  if (bare) {
    AppendToCommandTail(word);
    return;
  }
  AppendToCommandTail("'");
  for (size_t quote; (quote = word.find('\'')) != std::string_view::npos; word.remove_prefix(quote + 1)) {
    AppendToCommandTail(word.substr(0, quote));
    AppendToCommandTail("'\\''");
  }
  AppendToCommandTail(word);
  AppendToCommandTail("'");
}

}  // namespace

void AppendArgumentsToCommandTail() {
  bool words = ArgumentsAreShellWords() && ProgramArgumentCount() > 2;
  for (int i = 1; i < ProgramArgumentCount(); ++i) {
    AppendToCommandTail(" ");
    if (words) {
      AppendShellWord(ProgramArgument(i), i == 1);
    } else {
      AppendDosArgument(ProgramArgument(i), !ArgumentsAreShellWords());
    }
  }
}

}  // namespace hosted
