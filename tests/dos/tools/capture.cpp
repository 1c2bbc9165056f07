// CAPTURE [/0:-] [/1:file] [/2:file] [/M:paragraphs] [/S:offset:file] [/K:ticks:keys]
//         exitfile program [tail]
//
// Runs program (its full name: DOS load and execute searches no PATH) with
// the command tail, its standard output (1) and standard error (2) written
// to the named files, and writes the program's exit code
// (INT 21h 4Dh) to exitfile in decimal with CR LF, followed by " Ctrl-C",
// " critical error" or " resident" when it did not end normally. DOSBox's
// command processor has no handle-2 redirection and no way to show an exit
// code but IF ERRORLEVEL; this does both. (`<` redirects handle 0 for
// CAPTURE and the program alike.) A file named - closes the handle for
// the program instead: /0:-, /1:- and /2:- make its reads or writes there
// fail with "invalid handle".
//
// /M leaves the program only that many 16-byte paragraphs of free memory
// (CAPTURE takes the rest for the run), for tests of a program given less
// than it needs.
//
// /S measures the program's stack: the memory the program is loaded into is
// filled with the byte A5h first, and afterwards CAPTURE writes to file, in
// decimal with CR LF, how many bytes from offset (hex) up in the program's
// segment still hold it. With the offset at the end of the program's .bss,
// that is the stack it never reached.
//
// /K types keys while the program runs: every `ticks` timer ticks (decimal),
// when the keyboard buffer is empty, the next key of the list (up to 16
// keys, each four hex digits as KEYFEED takes them, joined by commas) goes
// into it.
//
// CAPTURE ends with 0 when the program ran, with 1 and a message on the
// standard error when it could not.
#include "platform/doscrt/realmode.h"
#include "tests/dos/tools/dostool.h"
#include "tests/dos/tools/timedkeys.h"

namespace {

constexpr std::string_view Tool = "CAPTURE";

[[noreturn]] void FailWithDosError(std::string_view what) {
  dostool::Line message;
  message << what << " (DOS error ";
  message.Unsigned(dostool::LastError()) << ")";
  dostool::Fail(Tool, message.View());
}

bool Dos(realmode::Registers& registers) {
  realmode::Interrupt(0x21, registers);
  return !registers.Carry();
}

// DOS function 46h: handle target becomes a copy of handle source.
void ForceDuplicate(int source, uint16_t target) {
  realmode::Registers registers;
  registers.ax = 0x4600;
  registers.bx = static_cast<uint16_t>(source);
  registers.cx = target;
  if (!Dos(registers)) dostool::Fail(Tool, "cannot redirect a standard handle");
}

int Duplicate(uint16_t handle) {
  realmode::Registers registers;
  registers.ax = 0x4500;
  registers.bx = handle;
  if (!Dos(registers)) dostool::Fail(Tool, "cannot keep a standard handle");
  return registers.ax;
}

// The load and execute parameter block (function 4B00h).
struct [[gnu::packed]] ExecBlock {
  uint16_t environment;  // 0: a copy of ours
  realmode::FarPointer tail;
  realmode::FarPointer firstFcb;
  realmode::FarPointer secondFcb;
};

// A blank file control block for the child's PSP:5Ch and 6Ch.
struct Fcb {
  uint8_t drive = 0;
  char name[11] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint8_t rest[4] = {};
};

struct Redirection {
  std::string_view file;
  int saved = -1;
};

constexpr uint8_t StackPattern = 0xA5;
// Enough for the program's environment copy, its prefix and its 64 KB.
constexpr uint16_t StackFillParagraphs = 0x1200;

// Fills the start of the largest free block, where DOS loads the program,
// with the pattern; its segment.
uint16_t FillLargestBlock() {
  realmode::Registers largest;
  largest.ax = 0x4800;
  largest.bx = 0xFFFF;
  Dos(largest);  // fails, and tells the largest free block
  realmode::Registers take;
  take.ax = 0x4800;
  take.bx = largest.bx;
  if (!Dos(take)) dostool::Fail(Tool, "cannot take the memory /S fills");
  const uint16_t paragraphs = largest.bx < StackFillParagraphs ? largest.bx : StackFillParagraphs;
  for (uint16_t paragraph = 0; paragraph < paragraphs; ++paragraph) {
    for (uint16_t offset = 0; offset < 16; offset += 2) {
      realmode::PokeWord(static_cast<uint16_t>(take.ax + paragraph), offset, StackPattern << 8 | StackPattern);
    }
  }
  realmode::Registers release;
  release.ax = 0x4900;
  release.es = take.ax;
  Dos(release);
  return take.ax;
}

// The program's prefix in the filled memory: INT 20h at its start, and this
// program as its parent.
uint16_t FindChildPrefix(uint16_t from) {
  for (uint16_t paragraph = from; paragraph < from + 0x100; ++paragraph) {
    if (realmode::PeekWord(paragraph, 0) == 0x20CD && realmode::PeekWord(paragraph, 0x16) == realmode::OwnSegment()) {
      return paragraph;
    }
  }
  dostool::Fail(Tool, "cannot find the program's prefix for /S");
}

uint32_t UntouchedBytes(uint16_t segment, uint16_t from) {
  uint32_t count = 0;
  for (uint32_t offset = from; offset <= 0xFFFF && realmode::PeekByte(segment, static_cast<uint16_t>(offset)) == StackPattern;
       ++offset) {
    ++count;
  }
  return count;
}

}  // namespace

int main(int, char**) {
  std::string_view rest = dostool::CommandTail();
  Redirection redirections[3];
  uint32_t leaveParagraphs = 0;
  uint32_t stackFrom = 0;
  std::string_view stackFile;
  bool feeding = false;
  std::string_view word = dostool::NextWord(rest);
  for (; word.size() > 3 && word[0] == '/' && word[2] == ':'; word = dostool::NextWord(rest)) {
    const std::string_view value(word.data() + 3, word.size() - 3);
    const char which = word[1];
    if (which == '1' || which == '2' || (which == '0' && value == "-")) {
      redirections[which - '0'].file = value;
    } else if ((which == 'M' || which == 'm') && dostool::ParseHex(value, leaveParagraphs) &&
               leaveParagraphs <= 0xFFFF) {
    } else if ((which == 'S' || which == 's') && value.size() > 5 && value[4] == ':' &&
               dostool::ParseHex(std::string_view(value.data(), 4), stackFrom)) {
      stackFile = std::string_view(value.data() + 5, value.size() - 5);
    } else if ((which == 'K' || which == 'k') && timedkeys::Take(value)) {
      feeding = true;
    } else {
      dostool::Fail(Tool,
                    "a switch is /0:-, /1:file, /2:file, /M:paragraphs (hex), /S:offset:file (offset: 4 hex digits) "
                    "or /K:ticks:keys");
    }
  }
  const std::string_view exitFile = word;
  const std::string_view program = dostool::NextWord(rest);
  if (program.empty()) dostool::Fail(Tool, "usage: CAPTURE [/1:out] [/2:err] [/M:paras] exitfile program [tail]");

  // The child's command tail: what follows the program's name, from the
  // blank before it, as DOS passes a tail.
  static char tail[128];
  const size_t tailLength = rest.size() < 126 ? rest.size() : 126;
  tail[0] = static_cast<char>(tailLength);
  for (size_t i = 0; i < tailLength; ++i) tail[1 + i] = rest[i];
  tail[1 + tailLength] = '\r';

  // A .COM owns all memory: keep our 64 KB, give back the rest.
  realmode::Registers shrink;
  shrink.ax = 0x4A00;
  shrink.bx = 0x1000;
  shrink.es = realmode::OwnSegment();
  if (!Dos(shrink)) dostool::Fail(Tool, "cannot shrink its memory");

  uint16_t hoard = 0;
  if (leaveParagraphs != 0) {
    realmode::Registers largest;
    largest.ax = 0x4800;
    largest.bx = 0xFFFF;
    Dos(largest);  // fails, and tells the largest free block
    if (largest.bx > leaveParagraphs) {
      realmode::Registers take;
      take.ax = 0x4800;
      take.bx = static_cast<uint16_t>(largest.bx - leaveParagraphs);
      if (!Dos(take)) dostool::Fail(Tool, "cannot take the memory /M asks for");
      hoard = take.ax;
    }
  }

  for (uint16_t handle = 0; handle <= 2; ++handle) {
    Redirection& redirection = redirections[handle];
    if (redirection.file.empty()) continue;
    if (redirection.file == "-") {
      redirection.saved = Duplicate(handle);
      dostool::Close(handle);
      continue;
    }
    const int file = dostool::CreateFile(redirection.file);
    if (file < 0) FailWithDosError("cannot create an output file");
    redirection.saved = Duplicate(handle);
    ForceDuplicate(file, handle);
    dostool::Close(file);
  }

  const uint16_t filled = stackFile.empty() ? 0 : FillLargestBlock();

  const dostool::Path programPath(program);
  static Fcb fcbs[2];
  static ExecBlock block;
  block.environment = 0;
  block.tail = {realmode::Offset(tail), realmode::OwnSegment()};
  block.firstFcb = {realmode::Offset(&fcbs[0]), realmode::OwnSegment()};
  block.secondFcb = {realmode::Offset(&fcbs[1]), realmode::OwnSegment()};
  realmode::Registers exec;
  exec.ax = 0x4B00;
  exec.dx = realmode::Offset(programPath.c_str());
  exec.bx = realmode::Offset(&block);
  if (feeding) timedkeys::Start();
  const bool ran = Dos(exec);
  const uint16_t execError = exec.ax;
  if (feeding) timedkeys::Stop();

  for (uint16_t handle = 0; handle <= 2; ++handle) {
    if (redirections[handle].saved < 0) continue;
    ForceDuplicate(redirections[handle].saved, handle);
    dostool::Close(redirections[handle].saved);
  }
  if (hoard != 0) {
    realmode::Registers release;
    release.ax = 0x4900;
    release.es = hoard;
    Dos(release);
  }

  if (!ran) {
    dostool::Line message;
    message << "cannot run " << program << " (DOS error ";
    message.Unsigned(execError) << ")";
    dostool::Fail(Tool, message.View());
  }

  realmode::Registers result;
  result.ax = 0x4D00;
  Dos(result);
  dostool::Line line;
  line.Unsigned(result.al());
  switch (result.ah()) {
    case 0: break;
    case 1: line << " Ctrl-C"; break;
    case 2: line << " critical error"; break;
    default: line << " resident"; break;
  }
  line << "\r\n";
  const int file = dostool::CreateFile(exitFile);
  if (file < 0 || !dostool::Write(file, line.View())) FailWithDosError("cannot write the exit file");
  dostool::Close(file);

  if (!stackFile.empty()) {
    dostool::Line untouched;
    untouched.Unsigned(UntouchedBytes(FindChildPrefix(filled), static_cast<uint16_t>(stackFrom))) << "\r\n";
    const int stack = dostool::CreateFile(stackFile);
    if (stack < 0 || !dostool::Write(stack, untouched.View())) FailWithDosError("cannot write the stack file");
    dostool::Close(stack);
  }
  return 0;
}
