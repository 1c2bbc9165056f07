#include "dossupport/masterenv.h"

#include "dossupport/dosutil.h"
#include "platform/core/textstream.h"
#include "platform/memory.h"

EnvScan CurrentEnvScan;

namespace {

constexpr const char* EnvResultTexts[] = {
    "",
    "Environment string syntax error",
    "Illegal chars in environment name",
    "Illegal chars in environment value",
    "Environment full",
};

uint16_t EnvSegmentOf(uint16_t psp) { return psp == 0 ? 0 : memory::PeekWord(psp, memory::PspEnvironmentOffset); }

uint8_t ByteAt(const FarAddress& block, uint16_t pos) {
  return memory::PeekByte(block.segment, uint16_t(block.offset + pos - 1));
}

void SetByteAt(const FarAddress& block, uint16_t pos, uint8_t value) {
  memory::PokeByte(block.segment, uint16_t(block.offset + pos - 1), value);
}

// Position of the end marker; past the block's last byte in a block that
// has none.
int EndMarkerPosition(uint16_t psp) {
  FarAddress block = EnvBlockOf(psp);
  int size = EnvBlockSize(psp);
  int e = 1;
  while (e < size && ByteAt(block, uint16_t(e)) != 0) {
    while (e < size && ByteAt(block, uint16_t(e)) != 0) ++e;
    ++e;
  }
  return e;
}

// Whether the variable is stored, and its string; the scan state then
// brackets that string.
bool FindEnvString(uint16_t psp, const Text& name, Text& found) {
  StartEnvScan(psp);
  Text wanted = UpperCase(name);
  wanted.Append('=');
  for (;;) {
    found = NextEnvString();
    if (found.Empty()) return false;
    if (found.Copy(1, wanted.Length()) == wanted.View()) return true;
  }
}

bool FindEnvString(uint16_t psp, const Text& name) {
  Text found;
  return FindEnvString(psp, name, found);
}

// Removes the string the scan state brackets, with its zero byte, by moving
// the rest of the block down over it. A string that runs to the block's end
// has nothing behind it to move and becomes the end marker instead.
void RemoveScannedString() {
  EnvScan& scan = CurrentEnvScan;
  if (scan.EnvPos >= scan.EnvSize) {
    SetByteAt(scan.EnvBlock, scan.EnvStart, 0);
    return;
  }
  int count = scan.EnvSize - scan.EnvPos;
  for (int i = 0; i < count; ++i) {
    SetByteAt(scan.EnvBlock, uint16_t(scan.EnvStart + i), ByteAt(scan.EnvBlock, uint16_t(scan.EnvPos + 1 + i)));
  }
}

bool IsNameChar(uint8_t c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace

const char* EnvResultText(int16_t code) {
  if (code >= EnvSyntaxError && code <= EnvFull) return EnvResultTexts[code];
  return "Undefined environment error";
}

uint16_t FindMasterPsp() {
  // A chain that loops without a PSP that is its own parent must still end:
  // one that has not reached the root after as many steps as there are
  // segments has passed some PSP twice.
  uint16_t p = memory::OwnPsp();
  for (uint32_t step = 0; step <= 0xFFFF; ++step) {
    p = memory::PeekWord(p, memory::PspParentOffset);
    if (memory::PeekWord(p, memory::PspParentOffset) == p) return p;
  }
  return 0;
}

FarAddress EnvMcbOf(uint16_t psp) {
  uint16_t segment = EnvSegmentOf(psp);
  return segment == 0 ? FarAddress{} : FarAddress{uint16_t(segment - 1), 0};
}

FarAddress EnvBlockOf(uint16_t psp) { return FarAddress{EnvSegmentOf(psp), 0}; }

uint16_t EnvBlockSize(uint16_t psp) {
  if (EnvSegmentOf(psp) == 0) return 0;
  FarAddress mcb = EnvMcbOf(psp);
  uint32_t bytes = uint32_t(memory::PeekWord(mcb.segment, uint16_t(mcb.offset + memory::McbSizeOffset))) * 16;
  return uint16_t(bytes > MaxEnvBlockSize ? MaxEnvBlockSize : bytes);
}

uint16_t EnvFreeSpace(uint16_t psp) {
  int free = EnvBlockSize(psp) - EndMarkerPosition(psp) - 1;
  return uint16_t(free < 0 ? 0 : free);
}

void StartEnvScan(uint16_t psp) {
  CurrentEnvScan.EnvBlock = EnvBlockOf(psp);
  CurrentEnvScan.EnvSize = EnvBlockSize(psp);
  CurrentEnvScan.EnvPos = 0;
  CurrentEnvScan.EnvStart = 0;
}

Text NextEnvString() {
  EnvScan& scan = CurrentEnvScan;
  ++scan.EnvPos;
  scan.EnvStart = scan.EnvPos;
  while (scan.EnvPos < scan.EnvSize && ByteAt(scan.EnvBlock, scan.EnvPos) != 0) ++scan.EnvPos;
  Text s;
  int length = scan.EnvPos - scan.EnvStart;
  if (length > Text::Capacity) length = Text::Capacity;
  s.SetLength(length);
  for (int i = 0; i < length; ++i) s.Set(i + 1, char(ByteAt(scan.EnvBlock, uint16_t(scan.EnvStart + i))));
  return s;
}

Text GetEnvValue(uint16_t psp, const Text& name) {
  Text found;
  if (!FindEnvString(psp, name, found)) return Text();
  return Text(found.Copy(found.Pos('=') + 1, Text::Capacity));
}

bool PutEnvEntry(uint16_t psp, const Text& entry, int16_t& code) {
  code = EnvOk;
  int q = entry.Pos('=');
  if (q < 2) {
    code = EnvSyntaxError;
    return false;
  }
  Text name = UpperCase(Text(entry.Copy(1, q - 1)));
  for (int i = 1; i <= name.Length(); ++i) {
    if (!IsNameChar(name.At(i))) {
      code = EnvBadName;
      return false;
    }
  }
  Text value(entry.Copy(q + 1, Text::Capacity));
  for (int i = 1; i <= value.Length(); ++i) {
    if (value.At(i) == 0 || value.At(i) == '=') {
      code = EnvBadValue;
      return false;
    }
  }
  if (FindEnvString(psp, name)) RemoveScannedString();
  if (value.Empty()) return true;
  // NAME=value and both zero bytes, written byte by byte: the two zero
  // bytes of a 255-character entry would not fit into a text.
  int length = name.Length() + 1 + value.Length() + 2;
  if (length >= EnvFreeSpace(psp) && FindEnvString(psp, Text("reserve"))) RemoveScannedString();
  if (length > EnvFreeSpace(psp)) {
    code = EnvFull;
    return false;
  }
  FarAddress block = EnvBlockOf(psp);
  uint16_t at = uint16_t(EndMarkerPosition(psp));
  auto put = [&block, &at](uint8_t c) { SetByteAt(block, at++, c); };
  for (int i = 1; i <= name.Length(); ++i) put(name.At(i));
  put('=');
  for (int i = 1; i <= value.Length(); ++i) put(value.At(i));
  put(0);
  put(0);
  return true;
}

bool EnvCommand(const Text& entry, uint16_t psp, bool show, int16_t& code) {
  Text e = entry;
  Trim(e);
  if (e.Empty()) {
    if (show) {
      StartEnvScan(psp);
      for (Text s = NextEnvString(); !s.Empty(); s = NextEnvString()) Output.WriteLine(s);
    }
    return true;
  }
  if (e.Pos('=') == 0) {
    if (show) Output.WriteLine(GetEnvValue(psp, e));
    return true;
  }
  return PutEnvEntry(psp, e, code);
}
