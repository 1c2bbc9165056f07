#include "menv/shellexport.h"

#include <string_view>

#include "dossupport/masterenv.h"
#include "platform/core/textstream.h"

namespace {

bool IsShellNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsShellNameChar(char c) { return IsShellNameStart(c) || (c >= '0' && c <= '9'); }

// Names that a POSIX shell, bash, ksh or zsh holds read-only, sets itself
// as it runs (an assignment is lost or changes what it reports), or reads to
// run the rest of the script that evals the assignments: an assignment to
// one would fail, mean nothing, or change that script. menv.1 lists them by
// the same groups.
constexpr std::string_view ShellOwnNames[] = {
    // Held read-only or set by the shell itself.
    "_", "LINENO", "OLDPWD", "OPTARG", "OPTIND", "PPID", "PWD", "RANDOM", "REPLY", "SECONDS", "SHLVL",
    "BASH", "BASHOPTS", "BASHPID", "BASH_ALIASES", "BASH_ARGC", "BASH_ARGV", "BASH_ARGV0", "BASH_CMDS",
    "BASH_COMMAND", "BASH_EXECUTION_STRING", "BASH_LINENO", "BASH_REMATCH", "BASH_SOURCE", "BASH_SUBSHELL",
    "BASH_VERSINFO", "BASH_VERSION", "COMP_WORDBREAKS", "COPROC", "DIRSTACK", "EPOCHREALTIME", "EPOCHSECONDS",
    "FUNCNAME", "GROUPS", "HISTCMD", "HOSTNAME", "HOSTTYPE", "MACHTYPE", "MAPFILE", "OSTYPE", "PIPESTATUS",
    "SHELLOPTS", "SRANDOM", "KSH_VERSION", "ARGC", "CPUTYPE", "ERRNO", "HOST", "MATCH", "MBEGIN", "MEND",
    "TRY_BLOCK_ERROR", "TRY_BLOCK_INTERRUPT", "TTY", "TTYIDLE", "VENDOR", "ZSH_ARGZERO", "ZSH_EVAL_CONTEXT",
    "ZSH_EXECUTION_STRING", "ZSH_NAME", "ZSH_PATCHLEVEL", "ZSH_SCRIPT", "ZSH_SUBSHELL", "ZSH_VERSION", "argv",
    "match", "mbegin", "mend", "pipestatus", "reply", "signals", "status", "zsh_eval_context",
    // The user and group it runs as.
    "UID", "EUID", "GID", "EGID", "USERNAME",
    // How it expands and splits words, and what its patterns match.
    "IFS", "GLOBIGNORE", "GLOBSORT", "HOME", "LANG", "LC_ALL", "LC_COLLATE", "LC_CTYPE",
    // Where it finds commands, functions and folders.
    "PATH", "CDPATH", "FPATH", "EXECIGNORE", "BASH_LOADABLES_PATH", "MODULE_PATH", "path", "cdpath", "fpath",
    "module_path",
    // What it runs, reads or writes by itself: start-up files, prompts, whose
    // expansion runs commands, the commands of its own, its temporary files,
    // its trace.
    "ENV", "BASH_ENV", "PROMPT_COMMAND", "PS0", "PS1", "PS2", "PS3", "PS4", "PROMPT", "PROMPT2", "PROMPT3",
    "PROMPT4", "PROMPT_EOL_MARK", "RPROMPT", "RPROMPT2", "RPS1", "RPS2", "SPROMPT", "NULLCMD", "READNULLCMD",
    "STTY", "TMPDIR", "TMPPREFIX", "BASH_XTRACEFD", "prompt", "PSVAR", "psvar", "ARGV0", "TMPSUFFIX",
    // How its builtins and its own rules behave.
    "POSIXLY_CORRECT", "BASH_COMPAT", "FUNCNEST", "JOBMAX", "OPTERR", "TMOUT",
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
    std::string_view name = entry.substr(0, equals);
    if (equals == std::string_view::npos || !IsShellName(name) || IsShellsOwn(name)) continue;
    Output.Write(entry.substr(0, equals + 1));
    WriteQuoted(entry.substr(equals + 1));
    Output.Write('\n');  // shell text, not DOS text
  }
}
