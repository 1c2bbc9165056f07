# add_compressed(target source output): builds `output`, the gzip of `source`
# made reproducibly (no name, no time stamp in it), as part of `make`; the
# manual pages and the package's changelog are installed that way, as man
# and Debian expect them.
find_program(GZIP gzip REQUIRED)
function(add_compressed target source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${GZIP} -9n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
