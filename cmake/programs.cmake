# The suite's programs, each built from the folder of its name: the one list
# that the builds, the packages, the tests and make uninstall go by.
set(SUITE_PROGRAMS prym norep filesane lapse keydrain menv)
# What DOS has of them: not menv, as the command processor's own SET is the
# master environment's front end there.
set(DOS_PROGRAMS ${SUITE_PROGRAMS})
list(REMOVE_ITEM DOS_PROGRAMS menv)
