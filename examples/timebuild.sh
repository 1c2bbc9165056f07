#!/bin/sh
# Times a build with LAPSE. The build's own output goes to build.log, so
# that only LAPSE's report reaches the terminal; the report is added to
# build-times.log as well. LAPSE does not pass the command's exit status on,
# so the command leaves it in build.status and this script ends with it.
# Usage: timebuild.sh [MAKE-ARGUMENT...]   in the folder of the Makefile

make_command=make
[ $# -eq 0 ] || make_command="make $*"
rm -f build.status
# The quotes make the redirection the command's own, not LAPSE's.
lapse "$make_command >build.log 2>&1; echo \$? >build.status" | tee -a build-times.log
if [ ! -s build.status ]; then
  echo "timebuild: the build did not run" >&2
  exit 1
fi
status=$(cat build.status)
rm -f build.status
exit "$status"
