#!/bin/sh
# Turns a list of titles, one a line, into unique DOS file names. NOREP
# drops the titles given twice once the list is sorted, FILESANE shortens
# each title to a name of at most 8 characters, and a name that is taken
# already gets a number in place of its last characters.
# Usage: shortnames.sh [FILE...]   writes lines of NAME, a tab and the title

set -eu
titles=$(mktemp)
trap 'rm -f "$titles"' EXIT

cat -- "$@" | grep -v '^ *$' | LC_ALL=C sort | norep >"$titles"
# A number takes the place of the name's last characters, never of part of
# one: awk reads bytes here (LC_ALL=C, as every awk can), and a UTF-8
# character is its first byte and the continuation bytes 80h to BFh after it.
filesane <"$titles" |
  LC_ALL=C awk '
    BEGIN { for (b = 128; b < 192; b++) continuation = continuation sprintf("%c", b) }
    # The first k characters of s.
    function head(s, k,   i, n) {
      for (i = 1; i <= length(s); i++) {
        if (index(continuation, substr(s, i, 1)) == 0 && ++n > k) break
      }
      return substr(s, 1, i - 1)
    }
    {
      name = $0
      for (n = 1; name in taken; n++) name = head($0, 8 - length(n)) n
      taken[name] = 1
      print name
    }' |
  paste - "$titles"
