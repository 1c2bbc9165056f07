/* A DOS .COM program: one segment of at most 64 KB that CS, DS, ES and SS
 * all point at, the program segment prefix in its first 100h bytes. DOS
 * loads the file at offset 100h and jumps there, so the start-up code
 * (section .text.crt0, platform/doscrt/crt0.S) comes first. The file holds
 * code, constants and data; .bss follows the image in memory, unwritten
 * (crt0 clears it), and the stack follows .bss, growing down towards it.
 * The program is then all in its first __program_paragraphs paragraphs: what
 * crt0 asks of DOS, and all LAPSE keeps while its child runs.
 *
 * The program says how much stack it needs (__stack_size, given with
 * --defsym by the build); the link fails when the image, .bss and that stack
 * do not fit the segment. */
/* Linked as ELF, for ld's garbage collection of unused sections (which it
 * does for ELF output only) and for a file with symbols to disassemble;
 * objcopy then makes the flat image of it. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)
/* crt0 sits in the C run-time's archive, which nothing else refers to. */
EXTERN(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.crt0))
    *(.text .text.*)
  }
  .rodata : {
    *(.rodata .rodata.*)
  }
  .data : {
    *(.data .data.*)
    /* The static constructors crt0 runs, in priority order. */
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  /* What ld makes for position-independent or dynamic code, of which a
   * .COM has none: it must stay empty. */
  .got : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) }
  .rel.dyn : { *(.rel.*) }
  ASSERT(SIZEOF(.got) == 0 && SIZEOF(.rel.dyn) == 0,
         "the program needs a global offset table or dynamic relocations: compile it with -fno-pic")
  __image_end = .;

  .bss (NOLOAD) : {
    . = ALIGN(4);
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }

  /* The first stack slot crt0 uses is just below __stack_top. The last
   * paragraph of the segment stays unused, so that 32-bit arithmetic on ESP
   * never leaves the segment. */
  __stack_top = ALIGN(__bss_end + __stack_size, 16);
  ASSERT(__stack_top <= 0xFFF0,
         "the program does not fit its 64 KB segment: code, data, .bss and the stack it needs are too large")
  __program_paragraphs = __stack_top / 16;

  /* Nothing of these reaches a flat image. */
  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.llvm_addrsig) *(.debug*)
  }
}
