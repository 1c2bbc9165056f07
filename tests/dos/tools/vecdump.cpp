// VECDUMP file [vector...]: writes interrupt vectors to file, one line each,
// "NN SSSS:OOOO" and CR LF (the vector number and its handler's segment and
// offset, in hexadecimal); all 256 unless vectors are named (in hex). Read
// straight from the table at 0000:0000, so the dump changes nothing.
//
// A test dumps before and after a program and compares: the program must
// leave every vector as it found it. DOS itself sets 22h, 23h and 24h for
// each program it starts and takes them back from the program's prefix at
// its end; two dumps taken by VECDUMP from the same batch file see the same
// values there.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"

namespace {

bool WriteVector(int file, uint8_t vector) {
  const uint16_t offset = realmode::PeekWord(0, static_cast<uint16_t>(vector * 4));
  const uint16_t segment = realmode::PeekWord(0, static_cast<uint16_t>(vector * 4 + 2));
  dostool::Line line;
  line.Hex(vector, 2) << ' ';
  line.Hex(segment, 4) << ':';
  line.Hex(offset, 4) << "\r\n";
  return dostool::Write(file, line.View());
}

}  // namespace

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  const std::string_view name = dostool::NextWord(rest);
  if (name.empty()) dostool::Fail("VECDUMP", "usage: VECDUMP file [vector...]");
  const int file = dostool::CreateFile(name);
  if (file < 0) dostool::Fail("VECDUMP", "cannot create the file");

  bool written = true;
  std::string_view word = dostool::NextWord(rest);
  if (word.empty()) {
    for (unsigned vector = 0; vector < 256; ++vector) written = written && WriteVector(file, static_cast<uint8_t>(vector));
  }
  for (; !word.empty(); word = dostool::NextWord(rest)) {
    uint32_t vector;
    if (!dostool::ParseHex(word, vector) || vector > 0xFF) dostool::Fail("VECDUMP", "a vector is 00 to FF");
    written = written && WriteVector(file, static_cast<uint8_t>(vector));
  }
  if (!written) dostool::Fail("VECDUMP", "cannot write the file");
  dostool::Close(file);
  return 0;
}
