/* void RealModeInterrupt(realmode::Registers* registers, uint8_t vector)
 *
 * Raises a software interrupt with the registers of the set and puts the
 * registers and flags the handler returned back into it. The handler is
 * entered as INT enters it (flags, then CS:IP on the stack, interrupts off),
 * through a far call to the address in the vector table, so that one routine
 * serves every vector without patching an INT instruction.
 *
 * Whatever the handler does to the stack and the segment registers (DOS 2's
 * load and execute keeps none of them), SS:SP, DS and ES are ours again
 * afterwards, and the direction flag is clear. Only the 16-bit halves of the
 * registers are handed over; every 32-bit register the compiler keeps across
 * calls (EBX, ESI, EDI, EBP) is saved whole, as BIOS code may not preserve
 * BP or the upper halves.
 *
 * Not re-entrant: it keeps the stack pointer in one place. The one call made
 * while another is under way comes from the end of the program that the DOS
 * backend's Ctrl-C handler (INT 23h) runs inside a DOS call: that outer call
 * is abandoned, never returned to, as the program ends.
 *
 * The set is laid out as realmode::Registers (registerslayout.h). */
#include "platform/doscrt/registerslayout.h"

	.code16
	.section .text.RealModeInterrupt, "ax", @progbits
	.globl RealModeInterrupt
RealModeInterrupt:
	/* -mregparm=3: the set's address in EAX, the vector in DL. */
	pushl %ebp
	pushl %ebx
	pushl %esi
	pushl %edi
	pushl %eax
	movzbw %dl, %bx
	shlw $2, %bx
	xorw %cx, %cx
	movw %cx, %es
	pushl %es:(%bx)
	movl %esp, %cs:.Lsaved_esp

	movl %eax, %ebp
	movw REGISTERS_AX(%ebp), %ax
	movw REGISTERS_BX(%ebp), %bx
	movw REGISTERS_CX(%ebp), %cx
	movw REGISTERS_DX(%ebp), %dx
	movw REGISTERS_SI(%ebp), %si
	movw REGISTERS_DI(%ebp), %di
	movw REGISTERS_ES(%ebp), %es
	/* From here on only SS (addresses based on ESP or EBP) and CS are ours. */
	movw REGISTERS_DS(%ebp), %ds
	pushfw
	cli
	lcallw *2(%esp)

	/* Moves leave the flags as the handler returned them. Loading SS holds
	 * off interrupts until ESP is loaded too (all of it: compiled code
	 * addresses through ESP). */
	movw %cs, %bp
	movw %bp, %ss
	movl %cs:.Lsaved_esp, %esp
	pushfw
	movl 6(%esp), %ebp
	movw %ax, REGISTERS_AX(%ebp)
	movw %bx, REGISTERS_BX(%ebp)
	movw %cx, REGISTERS_CX(%ebp)
	movw %dx, REGISTERS_DX(%ebp)
	movw %si, REGISTERS_SI(%ebp)
	movw %di, REGISTERS_DI(%ebp)
	movw %ds, REGISTERS_DS(%ebp)
	movw %es, REGISTERS_ES(%ebp)
	popw REGISTERS_FLAGS(%ebp)
	movw %ss, %ax
	movw %ax, %ds
	movw %ax, %es
	cld
	addl $8, %esp
	popl %edi
	popl %esi
	popl %ebx
	popl %ebp
	retl

	.section .bss.RealModeInterrupt, "aw", @nobits
.Lsaved_esp:
	.skip 4
