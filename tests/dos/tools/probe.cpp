// PROBE command...: the DOSBox tests' probe of the run-time and of the rig.
// It runs the commands of its command tail in order:
//
//   OUT word     writes word and CR LF to handle 1
//   ERR word     writes word and CR LF to handle 2
//   EXIT n       ends at once with exit code n
//   STATE        reports the start-up: how often the static object was
//                constructed, whether .bss was all zero, the stack's place
//                (between .bss and the top the linker script gave it)
//   DIRTY        fills its .bss with A5h, for the next program to find
//   DIVU a b     a / b and a % b of unsigned 64-bit decimal numbers
//   DIVS a b     the same, signed
//   MOVE         memmove within one buffer, overlapping up and down
//   KEYS n       reads n keystrokes (INT 16h 00h), each written as SSCC
//   WAITING      writes whether a keystroke is waiting (INT 16h 01h)
//   CURSOR       writes the cursor shape word at 0040:0060 (hex)
//   SHAPE hhhh   sets the cursor shape (INT 10h 01h)
//   BREAK        writes whether DOS Ctrl-Break checking is on (INT 21h 3300h)
//   SETBREAK n   switches it on (1) or off (0) (INT 21h 3301h)
//   SCREEN r c w writes w at row r, column c through INT 10h
//   HOOK         takes INT 1Ch, waits for three ticks, gives it back
//   SETVEC nn s:o sets vector nn to s:o (hex) and leaves it so
//   PSPS         describes the chain of program prefixes up to the root
//
// Numbers are decimal unless said otherwise. A bad command ends PROBE with
// exit code 2 and a message on the standard error.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"

extern "C" {
extern char __bss_end[], __stack_top[];  // platform/doscrt/com.ld
void ProbeTickHandler();
extern volatile uint16_t ProbeTicks;
extern realmode::FarPointer ProbePreviousTickHandler;
}

namespace {

// Constructed at start-up (its constructor reads the machine, so the
// compiler cannot fold it into data); counts into .bss, which must already
// be clear then.
unsigned constructions;
struct StartupWitness {
  uint16_t segment;
  StartupWitness() : segment(realmode::OwnSegment()) { ++constructions; }
};
StartupWitness witness;

uint8_t scratch[2048];  // .bss

[[noreturn]] void Usage(std::string_view what) {
  dostool::Line message;
  message << "bad command: " << what;
  dostool::Write(2, message.View());
  dostool::Write(2, "\r\n");
  dostool::Exit(2);
}

void WriteLine(int handle, dostool::Line& line) {
  line << "\r\n";
  if (!dostool::Write(handle, line.View())) dostool::Exit(3);
}

int64_t DecimalArgument(std::string_view& rest) {
  const std::string_view word = dostool::NextWord(rest);
  int64_t value;
  if (!dostool::ParseDecimal(word, value)) Usage(word);
  return value;
}

uint32_t HexArgument(std::string_view& rest) {
  const std::string_view word = dostool::NextWord(rest);
  uint32_t value;
  if (!dostool::ParseHex(word, value)) Usage(word);
  return value;
}

void State() {
  dostool::Line line;
  line << "constructed ";
  line.Unsigned(constructions) << (witness.segment == realmode::OwnSegment() ? " time(s) in this segment" : " elsewhere");
  WriteLine(1, line);
  size_t dirty = 0;
  for (uint8_t byte : scratch) dirty += byte != 0;
  dostool::Line bss;
  bss << ".bss: ";
  bss.Unsigned(dirty) << " non-zero bytes";
  WriteLine(1, bss);
  uint32_t stack;
  asm("movl %%esp, %0" : "=r"(stack));
  dostool::Line top;
  const bool inPlace = stack > realmode::Offset(__bss_end) && stack < realmode::Offset(__stack_top);
  top << "stack: " << (inPlace ? "after .bss" : "elsewhere");
  WriteLine(1, top);
}

void Divide(std::string_view& rest, bool isSigned) {
  const int64_t a = DecimalArgument(rest);
  const int64_t b = DecimalArgument(rest);
  dostool::Line line;
  if (isSigned) {
    line.Signed(a / b) << ' ';
    line.Signed(a % b);
  } else {
    const auto ua = static_cast<uint64_t>(a);
    const auto ub = static_cast<uint64_t>(b);
    line.Unsigned(ua / ub) << ' ';
    line.Unsigned(ua % ub);
  }
  WriteLine(1, line);
}

// Overlapping moves both ways through the routine the compiler calls.
void Move() {
  char bytes[] = "0123456789";
  __builtin_memmove(bytes + 2, bytes, 6);
  dostool::Line up;
  up << "up: " << std::string_view(bytes, 10);
  WriteLine(1, up);
  char again[] = "0123456789";
  __builtin_memmove(again, again + 3, 7);
  dostool::Line down;
  down << "down: " << std::string_view(again, 10);
  WriteLine(1, down);
}

void Keys(std::string_view& rest) {
  for (int64_t count = DecimalArgument(rest); count > 0; --count) {
    realmode::Registers registers;
    registers.ax = 0x0000;
    realmode::Interrupt(0x16, registers);
    dostool::Line line;
    line.Hex(registers.ax, 4);
    WriteLine(1, line);
  }
}

void Waiting() {
  realmode::Registers registers;
  registers.ax = 0x0100;
  realmode::Interrupt(0x16, registers);
  const bool zero = (registers.flags & 0x40) != 0;
  dostool::Line line;
  line << (zero ? "no key waiting" : "a key waiting");
  WriteLine(1, line);
}

void Cursor() {
  dostool::Line line;
  line << "cursor ";
  line.Hex(realmode::PeekWord(0x40, 0x60), 4);
  WriteLine(1, line);
}

void Shape(std::string_view& rest) {
  realmode::Registers registers;
  registers.ax = 0x0100;
  registers.cx = static_cast<uint16_t>(HexArgument(rest));
  realmode::Interrupt(0x10, registers);
}

void Break() {
  realmode::Registers registers;
  registers.ax = 0x3300;
  realmode::Interrupt(0x21, registers);
  dostool::Line line;
  line << ((registers.dx & 0xFF) != 0 ? "break checking on" : "break checking off");
  WriteLine(1, line);
}

void SetBreak(std::string_view& rest) {
  realmode::Registers registers;
  registers.ax = 0x3301;
  registers.dx = DecimalArgument(rest) != 0 ? 1 : 0;
  realmode::Interrupt(0x21, registers);
}

void Screen(std::string_view& rest) {
  const int64_t row = DecimalArgument(rest);
  const int64_t column = DecimalArgument(rest);
  const std::string_view text = dostool::NextWord(rest);
  realmode::Registers position;
  position.ax = 0x0200;
  position.bx = 0;
  position.dx = static_cast<uint16_t>(row << 8 | column);
  realmode::Interrupt(0x10, position);
  for (char c : text) {
    realmode::Registers teletype;
    teletype.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));
    teletype.bx = 0x0007;
    realmode::Interrupt(0x10, teletype);
  }
}

uint32_t BiosTicks() {
  realmode::DisableInterrupts();
  const uint32_t low = realmode::PeekWord(0x40, 0x6C);
  const uint32_t high = realmode::PeekWord(0x40, 0x6E);
  realmode::EnableInterrupts();
  return high << 16 | low;
}

void Hook() {
  const realmode::FarPointer before = realmode::GetVector(0x1C);
  ProbePreviousTickHandler = before;
  ProbeTicks = 0;
  realmode::SetVector(0x1C, realmode::OwnAddress(ProbeTickHandler));
  const bool hooked = realmode::GetVector(0x1C) == realmode::OwnAddress(ProbeTickHandler);
  const uint32_t start = BiosTicks();
  while (ProbeTicks < 3 && BiosTicks() - start < 36) {
  }
  const unsigned counted = ProbeTicks;
  realmode::SetVector(0x1C, before);
  dostool::Line line;
  line << (hooked ? "hooked, " : "not hooked, ");
  line.Unsigned(counted >= 3 ? 3 : counted) << " ticks counted, "
                                            << (realmode::GetVector(0x1C) == before ? "given back" : "not given back");
  WriteLine(1, line);
}

void SetVector(std::string_view& rest) {
  const uint32_t vector = HexArgument(rest);
  const std::string_view address = dostool::NextWord(rest);
  uint32_t segment, offset;
  if (vector > 0xFF || address.size() != 9 || address[4] != ':' ||
      !dostool::ParseHex(std::string_view(address.data(), 4), segment) ||
      !dostool::ParseHex(std::string_view(address.data() + 5, 4), offset)) {
    Usage(address);
  }
  realmode::SetVector(static_cast<uint8_t>(vector), {static_cast<uint16_t>(offset), static_cast<uint16_t>(segment)});
}

// Each prefix from ours to the root: its environment's size from the memory
// control block in front of it, and whether it is its own parent.
void Psps() {
  uint16_t psp = realmode::OwnSegment();
  for (unsigned level = 0; level < 16; ++level) {
    const uint16_t parent = realmode::PeekWord(psp, 0x16);
    const uint16_t environment = realmode::PeekWord(psp, 0x2C);
    dostool::Line line;
    line << "prefix ";
    line.Unsigned(level) << ": environment ";
    if (environment == 0) {
      line << "none";
    } else {
      line.Unsigned(realmode::PeekWord(static_cast<uint16_t>(environment - 1), 3) * 16u) << " bytes";
    }
    if (parent == psp) line << ", its own parent";
    WriteLine(1, line);
    if (parent == psp || parent == 0) return;
    psp = parent;
  }
}

}  // namespace

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  for (std::string_view command = dostool::NextWord(rest); !command.empty(); command = dostool::NextWord(rest)) {
    if (command == "OUT" || command == "ERR") {
      dostool::Line line;
      line << dostool::NextWord(rest);
      WriteLine(command == "OUT" ? 1 : 2, line);
    } else if (command == "EXIT") {
      dostool::Exit(static_cast<uint8_t>(DecimalArgument(rest)));
    } else if (command == "STATE") {
      State();
    } else if (command == "DIRTY") {
      for (uint8_t& byte : scratch) byte = 0xA5;
    } else if (command == "DIVU" || command == "DIVS") {
      Divide(rest, command == "DIVS");
    } else if (command == "MOVE") {
      Move();
    } else if (command == "KEYS") {
      Keys(rest);
    } else if (command == "WAITING") {
      Waiting();
    } else if (command == "CURSOR") {
      Cursor();
    } else if (command == "SHAPE") {
      Shape(rest);
    } else if (command == "BREAK") {
      Break();
    } else if (command == "SETBREAK") {
      SetBreak(rest);
    } else if (command == "SCREEN") {
      Screen(rest);
    } else if (command == "HOOK") {
      Hook();
    } else if (command == "SETVEC") {
      SetVector(rest);
    } else if (command == "PSPS") {
      Psps();
    } else {
      Usage(command);
    }
  }
  return 0;
}
