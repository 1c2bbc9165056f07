#include "menv/shellexport.h"

#include <string_view>

#include "dossupport/masterenv.h"
#include "platform/core/textstream.h"

namespace {

bool IsShellNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsShellNameChar(char c) { return IsShellNameStart(c) || (c >= '0' && c <= '9'); }

// Names that POSIX shells, bash, ksh or zsh hold read-only, set themselves
// (an assignment is lost or changes what they report), or read to run the
// rest of a script (its word splitting, its command search, the user it
// runs as): an assignment to one would fail, mean nothing, or change the
// script that evals it. menv.1 lists them.
constexpr std::string_view ShellOwnNames[] = {
    "BASH", "BASHOPTS", "BASHPID", "BASH_ALIASES", "BASH_ARGC", "BASH_ARGV", "BASH_ARGV0", "BASH_CMDS",
    "BASH_COMMAND", "BASH_ENV", "BASH_LINENO", "BASH_REMATCH", "BASH_SOURCE", "BASH_SUBSHELL",
    "BASH_VERSINFO", "BASH_VERSION", "BASH_XTRACEFD", "CDPATH", "COMP_WORDBREAKS", "DIRSTACK", "EGID", "ENV",
    "EPOCHREALTIME", "EPOCHSECONDS", "EUID", "FUNCNAME", "GID", "GROUPS", "HISTCMD", "IFS", "KSH_VERSION",
    "LINENO", "OLDPWD", "OPTARG", "OPTIND", "PATH", "PIPESTATUS", "POSIXLY_CORRECT", "PPID", "PS1", "PS2",
    "PS3", "PS4", "PWD", "RANDOM", "SECONDS", "SHELLOPTS", "SRANDOM", "UID", "USERNAME", "ZSH_SUBSHELL",
};

bool IsShellsOwn(std::string_view name) {
  for (std::string_view own : ShellOwnNames) {
    if (own == name) return true;
  }
  return false;
}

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
    std::string_view name = entry.substr(0, equals);
    if (equals == std::string_view::npos || !IsShellName(name) || IsShellsOwn(name)) continue;
    Output.Write(entry.substr(0, equals + 1));
    WriteQuoted(entry.substr(equals + 1));
    Output.Write('\n');  // shell text, not DOS text
  }
}
