#pragma once
// The master environment editor: the SET command of the root command
// processor's environment block, edited in place in memory so that a
// variable outlives the program that set it.
//
// The block holds NAME=value strings, each ended by a zero byte, and ends
// with an empty string (the end marker). Positions in it count from 1.
// Strings are read as texts of at most 255 characters; a longer one is cut
// when read but moved or removed whole.
#include <cstdint>

#include "platform/core/text.h"

enum EnvResultCode : int16_t {
  EnvOk = 0,
  EnvSyntaxError = 1,  // no "=", or nothing before the first "="
  EnvBadName = 2,      // a name character outside 21h-7Eh
  EnvBadValue = 3,     // a zero byte or "=" in the value
  EnvFull = 4,         // the entry does not fit into the free space
};

// The text a program shows for a code; "Undefined environment error" for
// any code the unit does not give.
const char* EnvResultText(int16_t code);

struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The scan state shared by the operations. After a lookup that found a
// variable, EnvStart is the first character of its string and EnvPos the
// zero byte that ends it.
struct EnvScan {
  FarAddress EnvBlock;
  uint16_t EnvSize = 0;
  uint16_t EnvPos = 0;
  uint16_t EnvStart = 0;
};
extern EnvScan CurrentEnvScan;

// Blocks larger than this are handled as this large.
constexpr uint16_t MaxEnvBlockSize = 32768;

// The PSP of the process that is its own parent, found by walking up from
// the program's own PSP past every secondary command processor. 0 when the
// chain loops without reaching one: PSP 0 has no block, so nothing is read
// or changed through it.
uint16_t FindMasterPsp();

// The addresses of Psp's environment block and the MCB before it; both are
// 0:0 when Psp is 0 or its environment segment word is 0, which stands for
// a block of size 0 that is never read.
FarAddress EnvMcbOf(uint16_t psp);
FarAddress EnvBlockOf(uint16_t psp);
uint16_t EnvBlockSize(uint16_t psp);

// Bytes an entry may take from the end marker on, leaving the block's last
// two bytes free; 0 for a full block. Leaves the scan state alone.
uint16_t EnvFreeSpace(uint16_t psp);

void StartEnvScan(uint16_t psp);
// The next string; empty at the end marker (and ever after).
Text NextEnvString();

// The value of the variable Name (upper-cased for the lookup; stored names
// are compared as they stand), empty when absent; the scan state rests on
// the matching string.
Text GetEnvValue(uint16_t psp, const Text& name);

// Sets, replaces (the new string goes last) or, with an empty value,
// deletes the variable of Entry ("NAME=value"; the name is upper-cased, the
// value kept). A stored "NAME=" with an empty value counts as present, so
// it is replaced rather than shadowing the new one. When the entry would
// fill or overflow the free space, the RESERVE variable is given up first.
// False with code 1 to 4 on failure; codes 1 to 3 leave the block as it
// was, code 4 after the old definition (and RESERVE) is already gone.
bool PutEnvEntry(uint16_t psp, const Text& entry, int16_t& code);

// Entry trimmed of blanks: empty lists every string (when Show) on the
// standard output, one a line; a name without "=" writes its value as a
// line (empty when absent); NAME=value goes to PutEnvEntry, which alone
// writes Code.
bool EnvCommand(const Text& entry, uint16_t psp, bool show, int16_t& code);
