// Feeds arbitrary bytes to the command-line parsers on the simulated machine,
// whose Halt ends the program without ending the process. The first byte
// picks the parser; what follows is the command tail (at most 127 bytes) or
// the line (at most 255). A broken invariant traps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "toolkit/address.h"
#include "toolkit/scanner.h"
#include "toolkit/switches.h"

namespace {

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

std::string_view Cut(std::string_view bytes, size_t most) { return bytes.substr(0, most); }

// Control bytes: kind and scope, then the name's length; then the name
// after its slash, then the tail.
void FuzzSwitches(std::string_view bytes) {
  if (bytes.size() < 2) return;
  auto kind = ValueKind(uint8_t(bytes[0]) % 6);
  auto scope = SwitchScope(uint8_t(bytes[0]) / 6 % 3);
  size_t nameLength = uint8_t(bytes[1]) % 4 + 1;
  bytes.remove_prefix(2);
  char name[4] = {'/'};
  for (size_t i = 1; i < nameLength; ++i) {
    name[i] = bytes.empty() ? 'K' : bytes[0];
    if (!bytes.empty()) bytes.remove_prefix(1);
  }
  static char program[] = "fuzz";
  static char* argv[] = {program, nullptr};
  StartProgram(1, argv);
  CommandTail() = Text(Cut(bytes, 127));

  for (int call = 0; call < 8; ++call) {
    Text before = CommandTail();
    bool found = false;
    int status = sim::Run([&] { found = FindSwitch(std::string_view(name, nameLength), scope, kind); });
    const Text& after = CommandTail();
    Expect(after.Length() <= before.Length());
    if (status != -1) {
      Expect(status == 1);  // a bad value ends the program with exit code 1
      return;
    }
    if (!found) {
      Expect(after == before);
      return;
    }
    Expect(ValueText.Length() <= before.Length() + 1);  // + the "$" of a hexadecimal value
    if (nameLength > 1) Expect(after.Length() <= before.Length() - int(nameLength));
    if (kind == DecimalValue) Expect(ValueNumber >= -32767 && ValueNumber <= 32767);
    if (kind == AddressListValue) Expect(SwitchAddressList.Count <= MaxListEntries);
  }
}

void FuzzScanner(std::string_view bytes) {
  if (bytes.empty()) return;
  uint8_t traces = uint8_t(bytes[0]);
  TraceLine = traces & 1;
  TraceChars = traces & 2;
  TraceTokens = traces & 4;
  Text line(Cut(bytes.substr(1), 255));
  ScanReset();
  ScanLine = line;
  Token token;
  int calls = 0;
  do {
    Scan(token);
    Expect(++calls <= line.Length() + 1);  // every token but the last consumes a character
    Expect(token.Text.Length() <= line.Length());
    Expect(int(token.Kind) < TokenKindCount && token.Kind != TokenKind::Nul);
  } while (token.Kind != TokenKind::EndOfLine);
  Scan(token);
  Expect(token.Kind == TokenKind::EndOfLine);
  TraceLine = TraceChars = TraceTokens = false;
}

void FuzzAddresses(std::string_view bytes) {
  Text line(Cut(bytes, 255));
  NodeAddress address;
  StartScan(line);
  ParseAddress(NodeAddress{0, 1, 2, 3, 4}, address, EndOfLineOnly);
  StartScan(line);
  if (ParseAddress(NodeAddress{}, address, ~TokenKindSet(0))) Expect(address.Negated <= 1);
  NodeAddressList list;
  ParseAddressList(line, NodeAddress{}, list);
  Expect(list.Count <= MaxListEntries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  uint8_t parser = uint8_t(bytes[0]) % 3;
  bytes.remove_prefix(1);
  sim::Reset();
  switch (parser) {
    case 0: FuzzSwitches(bytes); break;
    case 1: FuzzScanner(bytes); break;
    default: FuzzAddresses(bytes); break;
  }
  return 0;
}
