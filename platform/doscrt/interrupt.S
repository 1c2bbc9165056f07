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
 * BP or the upper halves. Not re-entrant: interrupt handlers never call it.
 *
 * The set is laid out as realmode::Registers: AX BX CX DX SI DI DS ES at
 * offsets 0 to 14, the returned flags at 16. */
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
	movw 0(%ebp), %ax
	movw 2(%ebp), %bx
	movw 4(%ebp), %cx
	movw 6(%ebp), %dx
	movw 8(%ebp), %si
	movw 10(%ebp), %di
	movw 14(%ebp), %es
	/* From here on only SS (addresses based on ESP or EBP) and CS are ours. */
	movw 12(%ebp), %ds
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
	movw %ax, 0(%ebp)
	movw %bx, 2(%ebp)
	movw %cx, 4(%ebp)
	movw %dx, 6(%ebp)
	movw %si, 8(%ebp)
	movw %di, 10(%ebp)
	movw %ds, 12(%ebp)
	movw %es, 14(%ebp)
	popw 16(%ebp)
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
