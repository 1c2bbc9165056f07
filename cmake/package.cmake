# `make package`: the suite as one Debian package. The programs link the C++
# run-time statically, so the C library is all they need on the target.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dosbatch)
set(CPACK_PACKAGE_CONTACT "dosbatch maintainers <maintainers@users.noreply.c-seed-b4bbdc60.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS batch-file utilities for POSIX shells")
# One paragraph, its lines short as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Small command-line programs for shell scripts, behaving as their DOS\n"
  "originals did, in the host's text (DOSBATCH_TEXT=dos gives the DOS bytes):\n"
  "prym waits for one key and names it, norep drops lines that repeat the\n"
  "line before, filesane turns lines of text into DOS file names, lapse runs\n"
  "a command and reports how long it took, keydrain throws away keys typed\n"
  "ahead, and menv lists and sets the master environment that prym /set\n"
  "writes.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# What Debian asks of a package beside its programs: the copyright, the
# changelog and the overrides of the checks that the programs answer on
# purpose. They go into the package only, not into `make install`'s tree.
set(docs ${CMAKE_SOURCE_DIR}/packaging)
add_compressed(package_changelog ${docs}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${docs}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${docs}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)

