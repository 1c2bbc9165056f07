/* The DOS backend's interrupt handlers (platform/dos/handlers.h). Each
 * runs on the stack it interrupted, with DS unknown, and reaches its data
 * through CS:. The tick and key handlers change no register: the flags come
 * back from the stack, by their own IRET or the handler they chain to's.
 * INT 23h returns as it came or ends the program; INT 24h answers DOS in AL,
 * or returns past DOS to the program with the program's own registers, the
 * error in AX and the carry set. Each sits in a section of its own, so that
 * a program links only those it takes. */
#include "platform/dos/handlerconstants.h"

	.code16

/* INT 1Ch. One instruction adds to the count, so the main flow never reads
 * it half done. The tick is not passed on: while the program runs, it is
 * the only one that sees the user tick. */
	.section .text.UserTickHandler, "ax", @progbits
	.globl UserTickHandler
UserTickHandler:
	addl $1, %cs:UserTickCount
	iret

	.section .bss.UserTickHandler, "aw", @nobits
	.balign 4
	.globl UserTickCount
UserTickCount:
	.skip 4

/* INT 1Bh. The BIOS has already put 0000h into the keyboard buffer; that
 * keystroke is what the program reads as Ctrl-Break. */
	.section .text.BreakKeyHandler, "ax", @progbits
	.globl BreakKeyHandler
BreakKeyHandler:
	iret

/* INT 23h. DOS raises it from within one of the program's DOS calls, on the
 * program's own stack, with the registers of that call. The end of the
 * program is compiled code: DS and ES become the program's, ESP loses any
 * upper half, and interrupts come on again, as the end may take a while. */
	.section .text.CtrlBreakHandler, "ax", @progbits
	.globl CtrlBreakHandler, EndAsDosEndsACtrlBreak
CtrlBreakHandler:
	cmpb $0, %cs:EndingBegun
	jne .Lignore_break
	movb $1, %cs:EndingBegun
	pushal
	pushw %ds
	pushw %es
	movw %sp, %cs:CtrlBreakFrame
	movw %cs, %ax
	movw %ax, %ds
	movw %ax, %es
	movzwl %sp, %esp
	cld
	sti
	calll DosCtrlBreak
.Lignore_break:
	/* Returning tells DOS to go on with the call as if no Ctrl-C came. */
	iret

/* The stack as DOS gave it to the handler, with every register, and back
 * to DOS by RETF with the carry set: DOS ends the program as it ends any on
 * a Ctrl-C (exit type 1), and the command processor that ran it does what
 * it does then (in a batch file: asks whether to end it). The handler the
 * program found is not raised: it may be the parent's INT 20h at its
 * prefix (DOSBox's), which ends whatever CS names. */
EndAsDosEndsACtrlBreak:
	movw %cs:CtrlBreakFrame, %sp
	movw $0, %cs:CtrlBreakFrame
	popw %es
	popw %ds
	popal
	stc
	lretw

	.section .bss.CtrlBreakHandler, "aw", @nobits
	.globl EndingBegun, CtrlBreakFrame
CtrlBreakFrame:
	.skip 2
EndingBegun:
	.skip 1

/* INT 24h. DOS raises it on the program's stack, which holds the return to
 * DOS (IP, CS, flags), then the program's AX BX CX DX SI DI BP DS ES as they
 * were at its INT 21h, then the return of that INT 21h. DI's low byte is the
 * error, 0 (write-protected) to 0Ch (general failure). */
	.section .text.CriticalErrorHandler, "ax", @progbits
	.globl CriticalErrorHandler
CriticalErrorHandler:
	cmpb $0, %cs:CriticalErrorCanFail
	je .Lpast_dos
	testb $0x08, %ah
	jz .Lpast_dos
	movb $3, %al
	iret
.Lpast_dos:
	/* DOS 2 has no "fail": the handler returns to the program itself, as if
	 * the INT 21h had returned the error. DOS's own state is put right by
	 * the program's next call above 0Ch. */
	movw %di, %cs:CriticalErrorCode
	addw $6, %sp
	popw %ax
	popw %bx
	popw %cx
	popw %dx
	popw %si
	popw %di
	popw %bp
	popw %ds
	popw %es
	pushw %bp
	movw %sp, %bp
	orw $1, 6(%bp)
	popw %bp
	movzbw %cs:CriticalErrorCode, %ax
	addw $0x13, %ax
	iret

	.section .bss.CriticalErrorHandler, "aw", @nobits
	.globl CriticalErrorCanFail
CriticalErrorCanFail:
	.skip 1
CriticalErrorCode:
	.skip 2

/* INT 08h. The tick count is read before the BIOS handler counts this tick,
 * with interrupts still off: high word, then low word. */
	.section .text.ChildStartHandler, "ax", @progbits
	.globl ChildStartHandler
ChildStartHandler:
	cmpb $CHILD_START_WATCHING, %cs:ChildStartState
	jne .Lpass_tick
	pushw %ax
	pushw %bx
	pushw %ds
	xorw %ax, %ax
	movw %ax, %ds
	movw TERMINATE_ADDRESS_SEGMENT_WORD, %ax
	cmpw %ax, %cs:ChildStartTerminateSegment
	jne .Lstarted
	/* The program DOS runs now, where DOS keeps it (segment 0: nowhere
	 * known), against this one's prefix, which is CS. */
	ldsw %cs:ChildStartCurrentPsp, %bx
	movw %ds, %ax
	testw %ax, %ax
	jz .Lnot_started
	movw %cs, %ax
	cmpw (%bx), %ax
	je .Lnot_started
.Lstarted:
	xorw %ax, %ax
	movw %ax, %ds
	movw BIOS_DATA_SEGMENT * 16 + BIOS_TICK_COUNT + 2, %ax
	movw %ax, %cs:ChildStartTicks+2
	movw BIOS_DATA_SEGMENT * 16 + BIOS_TICK_COUNT, %ax
	movw %ax, %cs:ChildStartTicks
	movb $CHILD_START_TAKEN, %cs:ChildStartState
.Lnot_started:
	popw %ds
	popw %bx
	popw %ax
.Lpass_tick:
	ljmpw *%cs:ChildStartPrevious

	.section .bss.ChildStartHandler, "aw", @nobits
	.balign 4
	.globl ChildStartState, ChildStartTerminateSegment, ChildStartCurrentPsp, ChildStartTicks, ChildStartPrevious
ChildStartTicks:
	.skip 4
ChildStartPrevious:
	.skip 4
ChildStartCurrentPsp:
	.skip 4
ChildStartTerminateSegment:
	.skip 2
ChildStartState:
	.skip 1
