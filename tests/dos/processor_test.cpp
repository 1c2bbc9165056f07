// Every DOS program of build-dos on a processor below the 386, which DOSBox
// cannot be: libx86emu emulates an x86 whose PUSHF never shows FLAGS bits
// 12-15, as a 286 in real mode shows them; with those bits set in every word
// PUSHF pushes, it is an 8086 or 8088 as far as a program can tell. Each
// program runs there from its first byte, loaded as DOS loads a .COM, DOS
// itself stood in for by the test. It must refuse at once: only 8086
// instructions on the way, one line on the standard error (on the screen
// for DOS 1, which has no handles), exit code 255, no write but to its
// stack and no port touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/dos/dosbox.h"

#ifdef HAVE_X86EMU
#include <x86emu.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string Refusal = "This program needs an 80386 or later.\r\n";

// The programs the DOS build made: the suite's and the test tools.
std::vector<fs::path> DosPrograms() {
  std::vector<fs::path> programs;
  for (const char* folder : {"bin", "tools"}) {
    const fs::path path = fs::path(dosrig::BuildDir()) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (entry.path().extension() == ".COM") programs.push_back(entry.path());
    }
  }
  return programs;
}

#ifdef HAVE_X86EMU

enum class Processor { I8086, I286 };

struct Outcome {
  std::string fault;            // the first thing the program must not do; empty when none
  std::string handle[3];        // what it wrote to the standard handles
  std::string screen;           // what it wrote with INT 21h 09h
  int exitCode = -1;            // given with INT 21h 4Ch
  bool endedWithoutCode = false;  // by INT 20h
  unsigned instructions = 0;
};

constexpr unsigned Segment = 0x1000;  // where the program segment prefix lies
constexpr unsigned Base = Segment * 16;
constexpr unsigned InitialSp = 0xFFFE;

struct Machine {
  Processor processor;
  unsigned dosMajor;
  Outcome outcome;
  bool afterPushf = false;
  x86emu_memio_handler_t memory = nullptr;  // the emulator's own
};

Machine& Of(x86emu_t* emu) { return *static_cast<Machine*>(emu->_private); }

void Fault(x86emu_t* emu, const std::string& what) {
  Machine& machine = Of(emu);
  if (machine.outcome.fault.empty()) {
    char where[16];
    std::snprintf(where, sizeof where, " at %04X", unsigned(emu->x86.R_IP));
    machine.outcome.fault = what + where;
  }
  x86emu_stop(emu);
}

// The opcodes of the 186 and later: the 186's PUSHA to OUTS, shifts by an
// immediate count, ENTER and LEAVE; the 286's two-byte opcodes (0Fh); the
// 386's FS and GS and its operand and address size prefixes (64h-67h).
bool IsNewerThan8086(unsigned opcode) {
  return opcode == 0x0F || (opcode >= 0x60 && opcode <= 0x6F) || opcode == 0xC0 || opcode == 0xC1 ||
         opcode == 0xC8 || opcode == 0xC9;
}

// Before each instruction.
int BeforeInstruction(x86emu_t* emu) {
  Machine& machine = Of(emu);
  const unsigned stackTop = emu->x86.R_SS_BASE + emu->x86.R_SP;
  if (machine.afterPushf && machine.processor == Processor::I8086) {
    x86emu_write_byte_noperm(emu, stackTop + 1, x86emu_read_byte_noperm(emu, stackTop + 1) | 0xF0);
  }
  unsigned at = emu->x86.R_CS_BASE + emu->x86.R_IP;
  unsigned opcode = x86emu_read_byte_noperm(emu, at);
  // Segment overrides, LOCK and the repeat prefixes are the 8086's.
  while (opcode == 0x26 || opcode == 0x2E || opcode == 0x36 || opcode == 0x3E || opcode == 0xF0 ||
         opcode == 0xF2 || opcode == 0xF3) {
    opcode = x86emu_read_byte_noperm(emu, ++at);
  }
  if (IsNewerThan8086(opcode)) {
    char text[48];
    std::snprintf(text, sizeof text, "opcode %02X, which no 8086 has,", opcode);
    Fault(emu, text);
  }
  machine.afterPushf = opcode == 0x9C;
  ++machine.outcome.instructions;
  return 0;
}

unsigned MemoryOrPort(x86emu_t* emu, u32 address, u32* value, unsigned type) {
  Machine& machine = Of(emu);
  const unsigned access = type & ~0xFFu;
  const bool onTheStack = address >= Base + InitialSp - 64 && address < Base + InitialSp;
  if (access == X86EMU_MEMIO_I || access == X86EMU_MEMIO_O) {
    Fault(emu, "a port used");
  } else if (access == X86EMU_MEMIO_W && !onTheStack) {
    char text[48];
    std::snprintf(text, sizeof text, "a write to %05X", unsigned(address));
    Fault(emu, text);
  }
  return machine.memory(emu, address, value, type);
}

std::string Bytes(x86emu_t* emu, unsigned offset, unsigned count) {
  std::string bytes;
  for (unsigned i = 0; i < count; ++i) bytes += char(x86emu_read_byte_noperm(emu, emu->x86.R_DS_BASE + offset + i));
  return bytes;
}

// DOS, as far as a refusing program may use it: its version, writing to a
// handle or the screen, and the two ends.
int Interrupt(x86emu_t* emu, u8 number, unsigned) {
  Machine& machine = Of(emu);
  Outcome& outcome = machine.outcome;
  const unsigned function = emu->x86.R_AH;
  if (number == 0x20) {
    outcome.endedWithoutCode = true;
    x86emu_stop(emu);
  } else if (number == 0x21 && function == 0x30) {
    // DOS 1 knows no such function and leaves AL 0; later versions set BX
    // and CX too.
    emu->x86.R_AL = machine.dosMajor >= 2 ? machine.dosMajor : 0;
    if (machine.dosMajor >= 2) {
      emu->x86.R_AH = 0;
      emu->x86.R_BX = 0xFF00;
      emu->x86.R_CX = 0;
    }
  } else if (number == 0x21 && function == 0x40 && machine.dosMajor >= 2 && emu->x86.R_BX <= 2) {
    outcome.handle[emu->x86.R_BX] += Bytes(emu, emu->x86.R_DX, emu->x86.R_CX);
    emu->x86.R_AX = emu->x86.R_CX;
    emu->x86.R_FLG &= ~1u;
  } else if (number == 0x21 && function == 0x09) {
    for (unsigned at = emu->x86.R_DX; outcome.screen.size() < 256; ++at) {
      const char c = Bytes(emu, at, 1)[0];
      if (c == '$') break;
      outcome.screen += c;
    }
  } else if (number == 0x21 && function == 0x4C && machine.dosMajor >= 2) {
    outcome.exitCode = emu->x86.R_AL;
    x86emu_stop(emu);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "INT %02Xh with AH %02Xh, which a refusal does not need,", number, function);
    Fault(emu, text);
  }
  return 1;
}

// Runs the program from its first byte as DOS starts a .COM: CS, DS, ES and
// SS on its prefix, IP 100h, a zero word on the stack at FFFEh, interrupts on.
Outcome RunOn(Processor processor, unsigned dosMajor, const std::string& image) {
  Machine machine{processor, dosMajor, {}};
  x86emu_t* emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
  emu->_private = &machine;
  // The prefix: INT 20h at its start, the memory's end at 02h (A000h), an
  // empty command tail.
  const unsigned char prefix[] = {0xCD, 0x20, 0x00, 0xA0};
  for (unsigned i = 0; i < sizeof prefix; ++i) x86emu_write_byte_noperm(emu, Base + i, prefix[i]);
  x86emu_write_byte_noperm(emu, Base + 0x81, 0x0D);
  for (size_t i = 0; i < image.size(); ++i) {
    x86emu_write_byte_noperm(emu, Base + 0x100 + unsigned(i), static_cast<unsigned char>(image[i]));
  }
  for (sel_t* segment : {emu->x86.R_CS_SEL, emu->x86.R_DS_SEL, emu->x86.R_ES_SEL, emu->x86.R_SS_SEL}) {
    x86emu_set_seg_register(emu, segment, Segment);
  }
  emu->x86.R_EIP = 0x100;
  emu->x86.R_ESP = InitialSp;
  emu->x86.R_EFLG = processor == Processor::I8086 ? 0xF202 : 0x0202;
  x86emu_set_code_handler(emu, BeforeInstruction);
  x86emu_set_intr_handler(emu, Interrupt);
  machine.memory = x86emu_set_memio_handler(emu, MemoryOrPort);
  emu->max_instr = 10000;
  x86emu_run(emu, X86EMU_RUN_MAX_INSTR);
  if (machine.outcome.fault.empty() && machine.outcome.exitCode < 0 && !machine.outcome.endedWithoutCode) {
    machine.outcome.fault = "no end after " + std::to_string(machine.outcome.instructions) + " instructions";
  }
  x86emu_done(emu);
  return machine.outcome;
}

TEST(OlderProcessorTest, EveryProgramRefusesAn8086OrA286InItsFirstInstructions) {
  const std::vector<fs::path> programs = DosPrograms();
  std::set<std::string> names;
  for (const fs::path& program : programs) names.insert(program.filename().string());
  for (const char* program : {"PRYM.COM", "NOREP.COM", "FILESANE.COM", "LAPSE.COM", "KEYDRAIN.COM"}) {
    ASSERT_EQ(names.count(program), 1u) << program << " is not in " << dosrig::BuildDir() << "/bin: make dos builds it";
  }
  for (const fs::path& program : programs) {
    std::ifstream in(program, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(in), {}};
    for (Processor processor : {Processor::I8086, Processor::I286}) {
      SCOPED_TRACE(program.filename().string() + (processor == Processor::I8086 ? " on an 8086" : " on a 286"));
      const Outcome dos = RunOn(processor, 5, image);
      EXPECT_EQ(dos.fault, "");
      EXPECT_EQ(dos.handle[2], Refusal);
      EXPECT_EQ(dos.handle[1], "");
      EXPECT_EQ(dos.screen, "");
      EXPECT_EQ(dos.exitCode, 255);

      const Outcome dos1 = RunOn(processor, 1, image);
      EXPECT_EQ(dos1.fault, "") << "on DOS 1";
      EXPECT_EQ(dos1.screen, Refusal) << "on DOS 1";
      EXPECT_TRUE(dos1.endedWithoutCode) << "on DOS 1";
    }
  }
}

#else

TEST(OlderProcessorTest, EveryProgramRefusesAn8086OrA286InItsFirstInstructions) {
  FAIL() << "built without libx86emu, which emulates the older processors: tools/install-dos-deps installs it";
}

#endif

}  // namespace
