// SCRDUMP file: writes the text screen to file, as video memory holds it:
// the characters of each row of the active page, every row ended by CR LF.
// The size is the BIOS's (columns at 0040:004A, rows at 0040:0084 plus one,
// 25 when that byte is 0), the memory B000h for the monochrome mode 7 and
// B800h otherwise. Attributes are left out.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  const std::string_view name = dostool::NextWord(rest);
  if (name.empty()) dostool::Fail("SCRDUMP", "usage: SCRDUMP file");
  const uint16_t columns = realmode::PeekWord(0x40, 0x4A);
  const uint8_t lastRow = realmode::PeekByte(0x40, 0x84);
  const unsigned rows = lastRow == 0 ? 25 : lastRow + 1u;
  const uint16_t video = realmode::PeekByte(0x40, 0x49) == 7 ? 0xB000 : 0xB800;
  const uint16_t page = realmode::PeekWord(0x40, 0x4E);
  if (columns == 0 || columns > 253) dostool::Fail("SCRDUMP", "not a text mode the BIOS describes");
  const int file = dostool::CreateFile(name);
  if (file < 0) dostool::Fail("SCRDUMP", "cannot create the file");

  for (unsigned row = 0; row < rows; ++row) {
    dostool::Line line;
    for (unsigned column = 0; column < columns; ++column) {
      line << static_cast<char>(realmode::PeekByte(video, static_cast<uint16_t>(page + (row * columns + column) * 2)));
    }
    line << "\r\n";
    if (!dostool::Write(file, line.View())) dostool::Fail("SCRDUMP", "cannot write the file");
  }
  dostool::Close(file);
  return 0;
}
