/* The INT 08h handler of timedkeys.h (CAPTURE /K, KEYFEED /T): every
 * FeedInterval ticks, when the BIOS keyboard buffer is empty, the next of
 * the FeedCount keys goes into it, as if typed then; then the tick goes on
 * to the handler it replaced. It runs with interrupts off, so the
 * keyboard's own handler cannot move the buffer's tail meanwhile. */
	.code16
	.section .text.FeedTickHandler, "ax", @progbits
	.globl FeedTickHandler
FeedTickHandler:
	pushw %ax
	pushw %bx
	pushw %ds
	decw %cs:FeedCountdown
	jnz .Lpass
	movw %cs:FeedInterval, %ax
	movw %ax, %cs:FeedCountdown
	movw %cs:FeedNext, %bx
	cmpw %cs:FeedCount, %bx
	jae .Lpass
	/* The BIOS data area: head at 1Ah, tail at 1Ch, the buffer from the
	 * offset at 80h to the one at 82h. */
	movw $0x40, %ax
	movw %ax, %ds
	movw 0x1A, %ax
	cmpw 0x1C, %ax
	jne .Lpass
	shlw $1, %bx
	movw %cs:FeedKeys(%bx), %ax
	movw 0x1C, %bx
	movw %ax, (%bx)
	addw $2, %bx
	cmpw 0x82, %bx
	jb .Lstore_tail
	movw 0x80, %bx
.Lstore_tail:
	movw %bx, 0x1C
	incw %cs:FeedNext
.Lpass:
	popw %ds
	popw %bx
	popw %ax
	ljmpw *%cs:FeedPrevious

	.section .bss.FeedTickHandler, "aw", @nobits
	.globl FeedKeys, FeedCount, FeedNext, FeedInterval, FeedCountdown, FeedPrevious
FeedKeys:
	.skip 32
FeedCount:
	.skip 2
FeedNext:
	.skip 2
FeedInterval:
	.skip 2
FeedCountdown:
	.skip 2
FeedPrevious:
	.skip 4
