#include "platform/core/textstream.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/core/textconventions.h"
#include "platform/core/utf8.h"

TextInput Input;
TextOutput Output;

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EndOfFile = '\x1a';

const char* HandleName(int handle) {
  switch (handle) {
    case 0: return "the standard input";
    case 1: return "the standard output";
    case 2: return "the standard error";
    default: return "a file";
  }
}

}  // namespace

void TextOutput::TakeLineEnd(std::string_view lineEnd) {
  lineEndLength_ = uint8_t(lineEnd.size());
  std::memcpy(lineEnd_, lineEnd.data(), lineEnd.size());
}

void TextOutput::StartOnConsole() {
  handle_ = -1;
  buffer_ = nullptr;
  capacity_ = used_ = 0;
  TakeLineEnd(ConsoleLineEnd());
}

void TextOutput::BindToConsole() {
  Flush();
  StartOnConsole();
}

void TextOutput::BindToHandle(int handle, char* buffer, size_t size) {
  FlushOutputAtHalt = [] { Output.Flush(); };
  Flush();
  handle_ = handle;
  buffer_ = buffer;
  capacity_ = size;
  used_ = 0;
  TakeLineEnd(StreamLineEnd());
}

void TextOutput::Write(std::string_view s) {
  if (handle_ < 0) {
    console::Write(s);
    return;
  }
  while (!s.empty()) {
    if (used_ == capacity_) Flush();
    size_t n = std::min(s.size(), capacity_ - used_);
    std::memcpy(buffer_ + used_, s.data(), n);
    used_ += n;
    s.remove_prefix(n);
  }
}

void TextOutput::Flush() {
  size_t done = 0;
  while (done < used_) {
    long n = backend::Write(handle_, buffer_ + done, used_ - done);
    if (n < 0) {
      used_ = 0;  // the run-time error stop must not try this write again
      RunError(IoFailure::Write, HandleName(handle_), int(-n));
    }
    done += size_t(n);
  }
  used_ = 0;
}

void TextInput::BindToHandle(int handle, char* buffer, size_t size) {
  *this = TextInput{};
  handle_ = handle;
  buffer_ = buffer;
  capacity_ = size;
  const TextConventions& text = Conventions();
  otherLineEnd_ = text.unixLines ? LF : CR;
#ifdef HAVE_WIDE_COMPARES
  std::memset(otherEnds_, otherLineEnd_, sizeof otherEnds_);
#endif
  endsAt1Ah_ = !text.unixLines;
  utf8_ = text.utf8;
  // A character takes up to 4 bytes: once that many have come, the first
  // 255 characters are known whatever follows.
  decidedAt_ = utf8_ ? MaxLineBytes : size_t(Text::Capacity);
}

bool TextInput::Refill() {
  if (eof_) return false;
  // What is still needed moves to the front: the part kept, then the line
  // begun, which is shorter than what decides its cut; the rest is room.
  std::memmove(buffer_, buffer_ + keptStart_, keptLength_);
  keptStart_ = 0;
  size_t begun = end_ - begin_;
  std::memmove(buffer_ + keptLength_, buffer_ + begin_, begun);
  begin_ = keptLength_;
  end_ = begin_ + begun;
  long n = backend::Read(handle_, buffer_ + end_, capacity_ - end_);
  if (n < 0) RunError(IoFailure::Read, HandleName(handle_), int(-n));
  size_t read = size_t(n);
  if (read == 0) eof_ = true;
  // With DOS text the input ends at its first 1Ah byte: what follows it is never read.
  if (endsAt1Ah_) {
    if (const void* eofByte = std::memchr(buffer_ + end_, EndOfFile, read)) {
      read = size_t(static_cast<const char*>(eofByte) - (buffer_ + end_));
      eof_ = true;
    }
  }
  end_ += read;
  asciiKnown_ = false;
  nextCr_ = nextOther_ = Unsearched;
  return read > 0;
}

std::string_view TextInput::Cut(const char* line, size_t length) const {
  if (length <= size_t(Text::Capacity)) return {line, length};
  return {line, utf8_ ? Utf8Prefix({line, length}, Text::Capacity) : size_t(Text::Capacity)};
}

// Only called when all that was read has been taken: reads on, settles
// what the last line left open, and tells whether a line is left.
bool TextInput::NoLineLeft() {
  if (buffer_ == nullptr) return true;
  while (begin_ == end_ || crPending_ || skipping_) {
    if (begin_ == end_) {
      if (!Refill()) {
        crPending_ = skipping_ = false;
        return true;
      }
    } else if (crPending_) {
      crPending_ = false;
      if (buffer_[begin_] == LF) ++begin_;
    } else {  // the rest of a line that was cut
      size_t found = NextLineEnd(begin_);
      if (found != end_) {
        skipping_ = false;
        TakeLineEndAt(found);
      } else {
        begin_ = end_;
      }
    }
  }
  return false;
}

// The library's search for one byte is the fastest there is. Where two
// bytes end a line, each is searched for on its own, and where each lies
// next is kept until the buffer moves: no byte is searched twice for
// either, whichever of them the text's lines end with.
size_t TextInput::Find(size_t from, char c) const {
  const void* found = std::memchr(buffer_ + from, c, end_ - from);
  return found != nullptr ? size_t(static_cast<const char*>(found) - buffer_) : end_;
}

size_t TextInput::NextLineEnd(size_t from) {
  if (nextCr_ == Unsearched || nextCr_ < from) nextCr_ = Find(from, CR);
  if (otherLineEnd_ == CR) return nextCr_;
  if (nextOther_ == Unsearched || nextOther_ < from) nextOther_ = Find(from, otherLineEnd_);
  return std::min(nextCr_, nextOther_);
}

std::string_view TextInput::ReadLongerLine() {
  if (AtEnd()) return {};
  size_t searched = begin_;  // no line end lies before it
  for (;;) {
    const char* line = buffer_ + begin_;
    size_t found = NextLineEnd(searched);
    if (found != end_) {
      TakeLineEndAt(found);
      longLines_ = found - (line - buffer_) >= 64;
      return Cut(line, size_t(buffer_ + found - line));
    }
    size_t length = end_ - begin_;
    if (length >= decidedAt_) {  // the line is cut before its end came: the rest is skipped later
      skipping_ = true;
      begin_ = end_;
      return Cut(line, length);
    }
    if (!Refill()) {  // a last line without a line end
      line = buffer_ + begin_;
      begin_ = end_;
      return Cut(line, length);
    }
    searched = begin_ + length;
  }
}

std::string_view TextInput::DecodeLine(std::string_view line, Text& codes) {
  if (line.empty()) return line;
  // What the buffer holds of this line and the lines after it.
  if (!asciiKnown_) {
    asciiOnly_ = IsAscii({line.data(), size_t(buffer_ + end_ - line.data())});
    asciiKnown_ = true;
  }
  return asciiOnly_ ? line : FromStreamText(line, codes);
}
