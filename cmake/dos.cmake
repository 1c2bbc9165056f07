# Builds real-mode DOS programs (.COM, tiny model) with Debian's clang and
# GNU ld. clang's -m16 emits 32-bit code with operand and address size
# prefixes, so the programs need a 386 or later; CS = DS = ES = SS all
# through the program, and every pointer is an offset into that one segment.
#
# Nothing of a DOS C library is used: the start-up code and the routines the
# compiler calls come from platform/doscrt/. The link is `ld -m elf_i386`
# with platform/doscrt/com.ld, which lays the image out from 100h and fails
# when code, data, .bss and the program's stack no longer fit its 64 KB
# segment.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(DOS ON)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
# A freestanding target: the compiler checks must not try to link a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# -mregparm=3 passes the first three arguments in registers (a fifth less
#   code); the assembly routines of platform/doscrt/ and platform/dos/
#   follow that convention.
# -mstack-alignment=4 keeps frames free of the 16-byte padding the 32-bit
#   ABI asks for and nothing here needs.
# -fno-delete-null-pointer-checks: offset 0 is the program segment prefix, a
#   valid address, not a trap.
# -DDOS_REAL_MODE: for what the platform layer knows of a real-mode program
#   when it is built (DOS's text, stream buffers that fit the 64 KB segment,
#   a keyboard that always delivers, no host options or signals), so that
#   the code for the rest drops out.
# -flto: the program is compiled whole at its link (below), so that the
#   layers' small calls are inlined and what no path reaches is dropped
#   (NOREP a third smaller than compiled a file at a time).
# -fno-c++-static-destructors and -fno-threadsafe-statics: a program ends
#   through INT 21h 4Ch without running static destructors, and has one
#   thread; so no __cxa_atexit and no guard calls.
# No -mno-x87: libstdc++'s headers do not compile without long double. The
#   suite holds no floating point; any would be x87 instructions, which a 386
#   without a 387 cannot run.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -mregparm=3 -mstack-alignment=4 -ffreestanding -fno-exceptions -fno-rtti \
-fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables -fno-unwind-tables \
-ffunction-sections -fdata-sections -fno-delete-null-pointer-checks \
-fno-c++-static-destructors -fno-threadsafe-statics -DDOS_REAL_MODE -flto")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
# Size, not speed: the whole program lives in 64 KB (MinSizeRel: -Os).
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "The DOS build is for size")

find_program(DOS_LINKER NAMES ld.bfd ld REQUIRED)
find_program(DOS_OBJCOPY NAMES objcopy REQUIRED)
find_program(DOS_NM NAMES nm REQUIRED)
# The objects are LLVM bitcode: GNU ar and ld read them through LLVM's
# plugin for them, which ships beside clang (Debian: llvm-N-linker-tools,
# a dependency of clang-N).
find_program(DOS_CLANG NAMES clang++ REQUIRED)
file(REAL_PATH ${DOS_CLANG} dos_clang_file)
get_filename_component(dos_llvm_dir ${dos_clang_file} DIRECTORY)
find_file(DOS_LTO_PLUGIN LLVMgold.so PATHS ${dos_llvm_dir}/../lib NO_DEFAULT_PATH REQUIRED)
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> --plugin ${DOS_LTO_PLUGIN} qc <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> --plugin ${DOS_LTO_PLUGIN} q <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_AR> --plugin ${DOS_LTO_PLUGIN} s <TARGET>")
get_filename_component(DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../platform/doscrt/com.ld ABSOLUTE)
# The plugin compiles the whole program, a section for each function and
# object, which ld then collects. ld links an ELF file (it collects unused
# sections only for ELF output), objcopy turns it into the flat image; the
# ELF file and the map stay beside the image, to disassemble and to see
# where the bytes went. The libraries form a group, so their order does not
# matter. A .COM is one segment that is code, data and stack at once, and
# the assembly sources carry no stack note: no warnings about either. Last,
# the link prints how the program fills its segment (cmake/dosbudget.cmake).
get_filename_component(DOS_BUDGET_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/dosbudget.cmake ABSOLUTE)
set(CMAKE_CXX_LINK_EXECUTABLE
    "${DOS_LINKER} -m elf_i386 -T ${DOS_LINKER_SCRIPT} -plugin ${DOS_LTO_PLUGIN} \
-plugin-opt=O2 -plugin-opt=-function-sections -plugin-opt=-data-sections --gc-sections --orphan-handling=error \
--no-warn-rwx-segments -z noexecstack -Map=<TARGET>.map <LINK_FLAGS> <OBJECTS> -o <TARGET>.elf \
--start-group <LINK_LIBRARIES> --end-group"
    "${DOS_OBJCOPY} -O binary <TARGET>.elf <TARGET>"
    "${CMAKE_COMMAND} -DELF=<TARGET>.elf -DNM=${DOS_NM} -P ${DOS_BUDGET_SCRIPT}")
