# The 64 KB segment of a DOS program as its link has laid it out, in one
# line: the image (the .COM file, from 100h), .bss after it, the stack after
# .bss as the program sets it (its DOS_STACK), and the bytes left free below
# FFF0h, the top of the stack's reach. The link rounds the stack's top up to
# a paragraph: those few bytes are neither stack nor free.
#   cmake -DELF=PRYM.COM.elf -DNM=nm -P dosbudget.cmake
cmake_policy(VERSION 3.20)
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol __image_end __bss_end __stack_size __stack_top)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${symbol}\n")
    message(FATAL_ERROR "${ELF} has no ${symbol}")
  endif()
  math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()
math(EXPR image "${__image_end} - 0x100")
math(EXPR bss "${__bss_end} - ${__image_end}")
math(EXPR free "0xFFF0 - ${__stack_top}")

# Each number right-aligned in 6 places, so that the links' lines make a table.
function(append_column row label number)
  string(LENGTH "${number}" length)
  while(length LESS 6)
    string(PREPEND number " ")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${row} "${${row}}   ${label}${number}" PARENT_SCOPE)
endfunction()

get_filename_component(program ${ELF} NAME)
string(REGEX REPLACE "\\.elf$" "" line ${program})
string(LENGTH "${line}" length)
while(length LESS 12)
  string(APPEND line " ")
  math(EXPR length "${length} + 1")
endwhile()
append_column(line "image" ${image})
append_column(line ".bss" ${bss})
append_column(line "stack" ${__stack_size})
append_column(line "free below FFF0h" ${free})
message("${line} bytes")
