# dos_program(target [STACK bytes]): links target as a DOS .COM program with
# the C run-time of platform/doscrt/, named in upper case (prym: PRYM.COM).
# STACK is the stack the program needs at most (default 4096 bytes). The
# link fails when code, data, .bss and that stack exceed the program's 64 KB
# segment.
function(dos_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "STACK" "")
  if(NOT arg_STACK)
    set(arg_STACK 4096)
  endif()
  string(TOUPPER ${target} name)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .COM)
  target_link_options(${target} PRIVATE --defsym=__stack_size=${arg_STACK})
  target_link_libraries(${target} PRIVATE dos_crt)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${DOS_LINKER_SCRIPT})
endfunction()
