/* PROBE's INT 1Ch handler, the pattern the suite's tick handlers follow:
 * assembly, no compiled code, the program's data reached through CS: (DS and
 * the stack are whoever was interrupted), no register changed but the flags,
 * which the handler it chains to gives back from the stack. */
	.code16
	.section .text.ProbeTickHandler, "ax", @progbits
	.globl ProbeTickHandler
ProbeTickHandler:
	incw %cs:ProbeTicks
	ljmpw *%cs:ProbePreviousTickHandler

	.section .bss.ProbeTickHandler, "aw", @nobits
	.globl ProbeTicks, ProbePreviousTickHandler
ProbeTicks:
	.skip 2
ProbePreviousTickHandler:
	.skip 4
