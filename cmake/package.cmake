# `make package`: the suite as one Debian package. The programs link the C++
# run-time statically, so the C library is all they need on the target.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dosbatch)
set(CPACK_PACKAGE_CONTACT "dosbatch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS batch-file utilities for POSIX shells")
# One paragraph, its lines short as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Small command-line programs for shell scripts, behaving byte for byte as\n"
  "their DOS originals did: prym waits for one key and names it, norep drops\n"
  "lines that repeat the line before, filesane turns lines of text into DOS\n"
  "file names, lapse runs a command and reports how long it took, keydrain\n"
  "throws away keys typed ahead, and menv lists and sets the master\n"
  "environment that prym /set writes.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
