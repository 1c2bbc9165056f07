#!/bin/sh
# Turns a list of titles, one a line, into unique DOS file names. NOREP
# drops the titles given twice once the list is sorted, FILESANE shortens
# each title to a name of at most 8 characters, and a name that is taken
# already gets a number in place of its last characters.
# Usage: shortnames.sh [FILE...]   writes lines of NAME, a tab and the title

set -eu
titles=$(mktemp)
trap 'rm -f "$titles"' EXIT

# Unix text: lines that end with LF in, lines with LF out.
export DOSBATCH_TEXT=unix
cat -- "$@" | grep -v '^ *$' | LC_ALL=C sort | norep >"$titles"
filesane <"$titles" |
  awk '{
    name = $0
    for (n = 1; name in taken; n++) name = substr($0, 1, 8 - length(n)) n
    taken[name] = 1
    print name
  }' |
  paste - "$titles"
