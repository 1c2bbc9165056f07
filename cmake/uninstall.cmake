# make uninstall: each program and its manual page out of DESTDIR/PREFIX
# again, where make install put them. A script of its own, as it needs no
# build tree: what was installed can go after a clean.
#   cmake -DPREFIX=/usr/local [-DDESTDIR=...] -P cmake/uninstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/programs.cmake)
foreach(program ${SUITE_PROGRAMS})
  file(REMOVE "${DESTDIR}${PREFIX}/bin/${program}" "${DESTDIR}${PREFIX}/share/man/man1/${program}.1.gz")
endforeach()
