#!/bin/sh
# make install puts each program and its manual page under DESTDIR/PREFIX,
# and nothing else; make uninstall takes exactly those away again.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR PROGRAM...
set -u
build=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

prefix=/opt/dosbatch
root=$work/dest
if ! DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

expected=$work/expected
: >"$expected"
for p in "$@"; do
  printf '%s\n' "$root$prefix/bin/$p" "$root$prefix/share/man/man1/$p.1.gz" >>"$expected"
  [ -x "$root$prefix/bin/$p" ] || fail "$p is not installed as a program"
  gzip -dc "$root$prefix/share/man/man1/$p.1.gz" | cmp -s "$source/man/$p.1" - || fail "$p.1.gz is not its manual page"
done
find "$root" -type f | sort >"$work/found"
sort "$expected" | cmp -s - "$work/found" || {
  fail "installed files differ from the programs and their pages"
  sort "$expected" | diff - "$work/found" >&2
}

# A file of another package beside ours must survive the uninstall.
touch "$root$prefix/bin/other"
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS \
  make -s -C "$source" uninstall DESTDIR="$root" PREFIX="$prefix" >"$work/uninstall.log" 2>&1 ||
  fail "make uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$root" -type f)
[ "$left" = "$root$prefix/bin/other" ] || fail "after make uninstall: $left"

[ "$failed" = 0 ] && echo "installed and uninstalled: $*"
exit "$failed"
