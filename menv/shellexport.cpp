/*
 * Scans an environment block string by string and writes each accepted entry straight to Output,
 * its name tested first and its value quoted.
 */
#include "menv/shellexport.h"

#include <string_view>

#include "dossupport/masterenv.h"
#include "platform/textstream.h"

namespace {

bool IsShellNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsShellNameChar(char c) { return IsShellNameStart(c) || (c >= '0' && c <= '9'); }

bool IsShellName(std::string_view name) {
  if (name.empty() || !IsShellNameStart(name[0])) return false;
  for (char c : name) {
    if (!IsShellNameChar(c)) return false;
  }
  return true;
}

void WriteQuoted(std::string_view value) {
  Output.Write('\'');
  for (size_t quote = value.find('\''); quote != std::string_view::npos; quote = value.find('\'')) {
    Output.Write(value.substr(0, quote));
    // Nothing can be escaped inside single quotes, so this closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    Output.Write("'\\''");
    value.remove_prefix(quote + 1);
  }
  Output.Write(value);
  Output.Write('\'');
}

}  // namespace

void WriteShellAssignments(uint16_t psp) {
  StartEnvScan(psp);
  for (Text s = NextEnvString(); !s.Empty(); s = NextEnvString()) {
    std::string_view entry = s.View();
    size_t equals = entry.find('=');
    // An entry that begins with '=' has an empty name, which IsShellName refuses as well.
    if (equals == std::string_view::npos || !IsShellName(entry.substr(0, equals))) continue;
    Output.Write(entry.substr(0, equals + 1));
    WriteQuoted(entry.substr(equals + 1));
    Output.Write('\n');  // shell text, not DOS text
  }
}
