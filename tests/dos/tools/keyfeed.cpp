// KEYFEED key...: puts keystrokes into the BIOS keyboard buffer (INT 16h
// function 05h) for the program a test runs next, as if typed ahead. Each
// key is four hexadecimal digits, the scan code then the character, as
// INT 16h function 00h returns them in AX: 1C0D is Enter, 011B Esc, 3B00 F1,
// 1559 y. The buffer holds 15 keys; a key that does not fit ends KEYFEED
// with exit code 1 and a message, the keys before it stay in the buffer.
#include "platform/dos/realmode.h"
#include "tests/dos/tools/dostool.h"

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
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
