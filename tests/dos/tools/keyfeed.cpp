// KEYFEED key...: puts keystrokes into the BIOS keyboard buffer (INT 16h
// function 05h) for the program a test runs next, as if typed ahead. Each
// key is four hexadecimal digits, the scan code then the character, as
// INT 16h function 00h returns them in AX: 1C0D is Enter, 011B Esc, 3B00 F1,
// 1559 y. The buffer holds 15 keys; a key that does not fit ends KEYFEED
// with exit code 1 and a message, the keys before it stay in the buffer.
//
// KEYFEED /T:ticks:key,key,...: types the keys later instead, while the
// programs after it run: every `ticks` timer ticks, when the buffer is
// empty, the next key (timedkeys.h). It stays resident for that, to the end
// of the DOSBox run; a batch file that drains the keys typed ahead (KEYDRAIN)
// then still gets its answer.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"
#include "tests/dos/tools/timedkeys.h"

extern "C" char __program_paragraphs[];  // platform/doscrt/com.ld

namespace {

[[noreturn]] void TypeLater(std::string_view value) {
  if (!timedkeys::Take(value)) dostool::Fail("KEYFEED", "usage: KEYFEED /T:ticks:key,key,...");
  timedkeys::Start();
  // INT 21h 31h: ends, keeping the program's own paragraphs.
  realmode::Registers keep;
  keep.ax = 0x3100;
  keep.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__program_paragraphs));
  realmode::Interrupt(0x21, keep);
  dostool::Fail("KEYFEED", "cannot stay resident");
}

}  // namespace

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  std::string_view first = rest;
  first = dostool::NextWord(first);
  if (first.size() > 3 && first[0] == '/' && (first[1] == 'T' || first[1] == 't') && first[2] == ':') {
    TypeLater(std::string_view(first.data() + 3, first.size() - 3));
  }
  unsigned count = 0;
  for (std::string_view word = dostool::NextWord(rest); !word.empty(); word = dostool::NextWord(rest)) {
    uint32_t key;
    if (word.size() != 4 || !dostool::ParseHex(word, key)) {
      dostool::Line message;
      message << "not a key (4 hex digits, scan code and character): " << word;
      dostool::Fail("KEYFEED", message.View());
    }
    realmode::Registers registers;
    registers.ax = 0x0500;
    registers.cx = static_cast<uint16_t>(key);
    realmode::Interrupt(0x16, registers);
    ++count;
    if (registers.al() != 0) {
      dostool::Line message;
      message << "the keyboard buffer is full at key ";
      message.Unsigned(count) << " (" << word << ")";
      dostool::Fail("KEYFEED", message.View());
    }
  }
  return 0;
}
