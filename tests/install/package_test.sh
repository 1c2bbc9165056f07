#!/bin/sh
# The Debian package of `make package`: its control fields, its files,
# lintian's verdict, no run-time dependency beyond the C library, and each
# program started from a root the package was unpacked into, as a user would
# start it.
# Usage: package_test.sh BUILD_DIR VERSION PROGRAM...
set -u
build=$1 version=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(ls "$work"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = dosbatch ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
description=$(dpkg-deb -f "$deb" Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 2 ] || fail "no description paragraph: $description"
case $(dpkg-deb -f "$deb" Maintainer) in
  *" <"*@*">") ;;
  *) fail "maintainer without an address: $(dpkg-deb -f "$deb" Maintainer)" ;;
esac
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
  libc6|"libc6 ("*")") ;;
  *) fail "depends on more than the C library: $depends" ;;
esac

root=$work/root
dpkg -x "$deb" "$root" || exit 1
doc=$root/usr/share/doc/dosbatch
printf '%s\n' "$doc/copyright" "$doc/changelog.gz" "$root/usr/share/lintian/overrides/dosbatch" >"$work/expected"
for p in "$@"; do
  printf '%s\n' "$root/usr/bin/$p" "$root/usr/share/man/man1/$p.1.gz" >>"$work/expected"
done
find "$root" -type f | sort >"$work/found"
sort "$work/expected" | cmp -s - "$work/found" || {
  fail "packaged files differ from the programs, their pages and Debian's documents"
  sort "$work/expected" | diff - "$work/found" >&2
}
top=$(gzip -dc "$doc/changelog.gz" | head -n 1)
[ "$top" = "dosbatch ($version) unstable; urgency=medium" ] || fail "changelog's last entry: $top"

# Every error and warning lintian knows of; tools/install-package-deps
# installs it, and a machine without it says so.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian.txt")"
else
  echo "lintian is not installed: the package's Debian checks are left out" >&2
fi

# Runs an unpacked program without a controlling terminal, so that what it
# shows "on the screen" arrives on its standard error.
run() {
  program=$1
  shift
  setsid -w env MASTERENV="$work/masterenv" "$root/usr/bin/$program" "$@" \
    <"$work/input" >"$work/out.txt" 2>"$work/err.txt"
}
: >"$work/input"

# Expects status $1 and the text $3 at the start of stream $2 (out or err).
expect() {
  [ "$status" = "$1" ] || fail "$label: status $status, expected $1"
  got=$(head -c "${#3}" "$work/$2.txt")
  [ "$got" = "$3" ] || fail "$label: $2 begins with \"$got\", expected \"$3\""
}

expect_silent() {
  [ -s "$work/out.txt" ] || [ -s "$work/err.txt" ] && fail "$label: wrote $(cat "$work/out.txt" "$work/err.txt")"
}

for p in "$@"; do
  needed=$(readelf -d "$root/usr/bin/$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
           grep -v -x -e 'libc\.so\.6' -e 'libm\.so\.6' -e 'ld-linux.*\.so\.[0-9]')
  [ -z "$needed" ] || fail "$p needs $needed"
  man -l "$root/usr/share/man/man1/$p.1.gz" 2>&1 | grep -q "^ *$p - " || fail "man -l $p.1"

  label="$p"
  case $p in
    prym)     run prym '/?'; status=$?; expect 0 out "Prym 0.03" ;;
    norep)    run norep '/?'; status=$?; expect 1 err "NOREP 0.02" ;;
    filesane) run filesane '/?'; status=$?; expect 0 out "FILESANE v0.01" ;;
    lapse)    run lapse; status=$?; expect 0 err "LAPSE 1.0" ;;
    keydrain) run keydrain; status=$?; expect 0 out ""; expect_silent ;;
    menv)
      run menv KEY=packaged; status=$?; expect 0 out ""; expect_silent
      run menv; status=$?; expect 0 out "KEY=packaged"
      grep -q "$(printf '\r')" "$work/out.txt" && fail "$label: lines end with CR LF, not in the host's text"
      ;;
    *) fail "no way to start $p" ;;
  esac
done

[ "$failed" = 0 ] && echo "packaged and started: $*"
exit "$failed"
