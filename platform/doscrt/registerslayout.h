#pragma once
// The layout of realmode::Registers (realmode.h), which interrupt.S reads and
// writes: each register's offset in the set. Preprocessed for the assembly
// and the C++ alike, so that the two cannot disagree.
#define REGISTERS_AX 0
#define REGISTERS_BX 2
#define REGISTERS_CX 4
#define REGISTERS_DX 6
#define REGISTERS_SI 8
#define REGISTERS_DI 10
#define REGISTERS_DS 12
#define REGISTERS_ES 14
#define REGISTERS_FLAGS 16
