/* Start-up of a DOS .COM program, the first bytes of the image (offset 100h).
 *
 * DOS enters here with CS = DS = ES = SS = the program segment prefix and
 * gives the program the largest free memory block. The program needs its
 * image, .bss and stack (__program_paragraphs, platform/dos/com.ld): with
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
 * Compiled C++ code is 32-bit code in a 16-bit segment: calls push 32-bit
 * return addresses (calll/retl), arguments come in EAX, EDX, ECX
 * (-mregparm=3), and ESP is used in 32-bit address arithmetic, so its upper
 * half must be zero and it must never wrap below 0: the stack starts at
 * __stack_top, at most FFF0h. */
	.code16
	.section .text.crt0, "ax", @progbits
	.globl _start
_start:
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
	movw $0x4000, %ax
	movw $2, %bx
	movw $.Lno_room_text_end - .Lno_room_text, %cx
	movw $.Lno_room_text, %dx
	int $0x21
	movw $0x4CFF, %ax
	int $0x21

.Lno_room_text:
	.ascii "Not enough memory for this program.\r\n"
.Lno_room_text_end:
