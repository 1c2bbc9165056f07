#include "platform/core/backend.h"

#include "platform/console.h"
#include "platform/core/doserrortext.h"
#include "platform/dos/failedcall.h"
#include "platform/dos/handlers.h"
#include "platform/dos/vectors.h"
#include "platform/doscrt/realmode.h"
#include "platform/dosservices.h"

namespace backend {
namespace {

// A write that DOS takes none of (the disk is full) fails with the code of
// later DOS versions for it, "insufficient disk space".
constexpr int DiskFull = 39;
// What EndOnSignal is given for a Ctrl-C: SIGINT's number, as on the hosts.
constexpr int CtrlBreakSignal = 2;

char errorText[16];

// Handle functions take at most 0FFFFh bytes a call.
uint16_t Chunk(size_t n) { return n > 0xFFFF ? 0xFFFF : uint16_t(n); }

long HandleCall(uint8_t function, int handle, const void* buffer, size_t n) {
  realmode::Registers registers;
  registers.ax = uint16_t(function << 8);
  registers.bx = uint16_t(handle);
  registers.cx = Chunk(n);
  registers.dx = realmode::Offset(buffer);
  realmode::Interrupt(0x21, registers);
  return registers.Carry() ? -long(dosbackend::ErrorOfFailedCall(registers)) : long(registers.ax);
}

}  // namespace

long Read(int handle, void* buffer, size_t n) { return HandleCall(0x3F, handle, buffer, n); }

long Write(int handle, const void* buffer, size_t n) {
  long done = HandleCall(0x40, handle, buffer, n);
  return done == 0 && n > 0 ? -DiskFull : done;
}

// The tail at PSP:80h, its length byte first; a .COM's prefix is at offset 0
// of its own segment.
void FillCommandTail() {
  const auto* tail = reinterpret_cast<const char*>(uintptr_t{0x80});
  size_t length = uint8_t(tail[0]);
  AppendToCommandTail(std::string_view(tail + 1, length > 127 ? 127 : length));
}

const char* ErrorText(int error) {
  if (error == DiskFull) return "Disk full";
  std::string_view text = DosErrorText(uint16_t(error));
  if (!text.empty()) return text.data();  // the table's texts end with a zero byte
  // "DOS error " and the number.
  constexpr std::string_view prefix = "DOS error ";
  char digits[5];
  int count = 0;
  unsigned value = unsigned(error) & 0xFFFF;
  do {
    digits[count++] = char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  size_t at = 0;
  for (char c : prefix) errorText[at++] = c;
  while (count > 0) errorText[at++] = digits[--count];
  errorText[at] = '\0';
  return errorText;
}

void Start() {
  const dos::Version version = dos::GetVersion();
  CriticalErrorCanFail = version.major > 3 || (version.major == 3 && version.minor >= 10);
  dosvectors::TakeEndVectors();
}

void BeginEnd() { EndingBegun = 1; }

void RestoreConsole() { console::SetCheckBreak(true); }

void Exit(int status) {
  dosvectors::GiveBackAll();
  if (CtrlBreakFrame != 0) EndAsDosEndsACtrlBreak();
  realmode::Registers registers;
  registers.ax = uint16_t(0x4C00 | uint8_t(status));
  realmode::Interrupt(0x21, registers);
  __builtin_unreachable();
}

}  // namespace backend

void DosCtrlBreak() { EndOnSignal(backend::CtrlBreakSignal); }
