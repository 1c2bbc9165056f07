/* Start-up of a DOS .COM program, the first bytes of the image (offset 100h).
 *
 * DOS enters here with CS = DS = ES = SS = the program segment prefix and
 * gives the program the largest free memory block. The program needs its
 * image, .bss and stack (__program_paragraphs, platform/doscrt/com.ld): with
 * less, it says so on the standard error and ends with exit code 255 before
 * any of its code runs. Otherwise the stack moves to its place after .bss,
 * .bss is cleared (DOS leaves there what the last program left), the static
 * constructors run, and main(0, nullptr) is called: on DOS the command tail
 * is read from PSP:80h, not from arguments. Its result is the exit code of
 * INT 21h 4Ch.
 * Static destructors never run (the build makes the compiler register
 * none); whatever must be undone at the end goes through the program's own
 * exit chain.
 *
 * The processor is tested first, in code an 8086 runs (no operand-size
 * prefix, nothing of the 186 or later): everything after it is 386 code,
 * which an 8086, 8088 or 286 would run as garbage. A processor below the
 * 386 gets one line on the standard error and exit code 255, with nothing
 * else touched; on DOS 1, which has neither handles nor exit codes, the
 * line goes to the screen and the program simply ends.
 *
 * Compiled C++ code is 32-bit code in a 16-bit segment: calls push 32-bit
 * return addresses (calll/retl), arguments come in EAX, EDX, ECX
 * (-mregparm=3), and ESP is used in 32-bit address arithmetic, so its upper
 * half must be zero and it must never wrap below 0: the stack starts at
 * __stack_top, at most FFF0h. */
	.code16
	.section .text.crt0, "ax", @progbits
	.globl _start
_start:
	/* FLAGS bits 12-15 tell the processors apart: an 8086, 8088 or 80186
	 * keeps them all set, a 286 in real mode keeps them all clear, and a
	 * 386 lets a program set bits 12-14 (IOPL and NT). */
	pushf
	pushf
	popw %ax
	andb $0x0F, %ah
	pushw %ax
	popf
	pushf
	popw %ax
	cmpb $0xF0, %ah
	jae .Lneeds_386
	orb $0x70, %ah
	pushw %ax
	popf
	pushf
	popw %ax
	testb $0x70, %ah
	jz .Lneeds_386
	popf

	/* PSP:02h holds the segment just past the memory DOS gave us. */
	movw 0x02, %ax
	movw %cs, %bx
	subw %bx, %ax
	cmpw $__program_paragraphs, %ax
	jb .Lno_room

	movl $__stack_top, %esp
	cld

	/* A doubleword a store: the linker script aligns .bss to 4 at both
	 * ends. */
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	shrw $2, %cx
	xorl %eax, %eax
	rep stosl

	/* Constructors keep ESI, as every function of the 32-bit ABI does. */
	movw $__init_array_start, %si
.Lnext_constructor:
	cmpw $__init_array_end, %si
	jae .Lrun_main
	calll *(%si)
	addw $4, %si
	jmp .Lnext_constructor

.Lrun_main:
	/* int main(int, char**): freestanding C++ gives main no special
	 * linkage, so it carries its mangled name. */
	xorl %eax, %eax
	xorl %edx, %edx
	calll _Z4mainiPPc
	movb $0x4C, %ah
	int $0x21

.Lno_room:
	movw $.Lno_room_text, %dx
	movw $.Lno_room_text_end - .Lno_room_text, %cx
	jmp .Lrefuse

.Lneeds_386:
	popf
	movw $.Lneeds_386_text, %dx
	movw $.Lneeds_386_text_end - .Lneeds_386_text, %cx

	/* Ends the program with exit code 255 after the line at DX (CX bytes,
	 * a '$' after them) on the standard error; on DOS 1 after the line on
	 * the screen, through INT 20h. 8086 code, as the check's. */
.Lrefuse:
	pushw %cx
	movb $0x30, %ah
	int $0x21
	popw %cx
	cmpb $2, %al
	jb .Lrefuse_on_dos1
	movw $0x4000, %ax
	movw $2, %bx
	int $0x21
	movw $0x4CFF, %ax
	int $0x21
.Lrefuse_on_dos1:
	movb $0x09, %ah
	int $0x21
	int $0x20

.Lno_room_text:
	.ascii "Not enough memory for this program.\r\n"
.Lno_room_text_end:
	.ascii "$"
.Lneeds_386_text:
	.ascii "This program needs an 80386 or later.\r\n"
.Lneeds_386_text_end:
	.ascii "$"
