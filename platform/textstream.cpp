/*
 * Buffers text between the program and the host's handles. Output collects bytes until its buffer
 * is full or Flush is called, or passes them straight to the console when no handle is bound.
 * Input is refilled by Fill, on which AtEnd and ReadLine rest; a CR, with or without an LF after
 * it, ends a line.
 */
#include "platform/textstream.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/runtime.h"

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

void TextOutput::BindToConsole() {
  // Bytes still buffered belong to the old handle, so they must go out before it is replaced.
  Flush();
  handle_ = -1;
  buffer_ = nullptr;
  capacity_ = used_ = 0;
}

void TextOutput::BindToHandle(int handle, char* buffer, size_t size) {
  Flush();
  handle_ = handle;
  buffer_ = buffer;
  capacity_ = size;
  used_ = 0;
}

void TextOutput::Write(std::string_view s) {
  if (handle_ < 0) {
    console::Write(s);
    return;
  }
  while (!s.empty()) {
    // A text longer than the free space goes out in pieces; its last piece stays buffered until a
    // later flush.
    if (used_ == capacity_) Flush();
    size_t n = std::min(s.size(), capacity_ - used_);
    std::memcpy(buffer_ + used_, s.data(), n);
    used_ += n;
    s.remove_prefix(n);
  }
}

void TextOutput::WriteLine(std::string_view s) {
  if (handle_ >= 0 && capacity_ - used_ >= s.size() + 2) {  // the common case, in one move
    if (!s.empty()) std::memcpy(buffer_ + used_, s.data(), s.size());  // an empty view may have no data
    buffer_[used_ + s.size()] = '\r';
    buffer_[used_ + s.size() + 1] = '\n';
    used_ += s.size() + 2;
    return;
  }
  Write(s);
  Write("\r\n");
}

void TextOutput::Flush() {
  size_t done = 0;
  // The host may take fewer bytes than offered, so the rest is offered again.
  while (done < used_) {
    long n = host::Write(handle_, buffer_ + done, used_ - done);
    if (n < 0) {
      used_ = 0;  // the run-time error stop must not try this write again
      RunError(IoFailure::Write, HandleName(handle_), int(-n));
    }
    done += size_t(n);
  }
  used_ = 0;
}

void TextInput::BindToHandle(int handle, char* buffer, size_t size) {
  handle_ = handle;
  buffer_ = buffer;
  capacity_ = size;
  begin_ = end_ = 0;
  eof_ = false;
  crPending_ = false;
}

bool TextInput::Fill() {
  if (eof_) return false;
  long n;
  do {
    n = host::Read(handle_, buffer_, capacity_);
  } while (n == -EINTR);
  if (n < 0) RunError(IoFailure::Read, HandleName(handle_), int(-n));
  begin_ = 0;
  end_ = size_t(n);
  if (n == 0) eof_ = true;
  // The input ends at its first 1Ah byte: what follows it is never read.
  if (const void* eofByte = std::memchr(buffer_, EndOfFile, end_)) {
    end_ = size_t(static_cast<const char*>(eofByte) - buffer_);
    eof_ = true;
  }
  // With "ab", 1Ah, "cd" two bytes remain; a leading 1Ah leaves none, which is the end at once.
  return end_ > 0;
}

bool TextInput::AtEnd() {
  if (!buffer_) return true;
  if (begin_ == end_ && !Fill()) return true;
  // The last line's CR was the final byte of its buffer. An LF that now comes first belongs to it
  // and is skipped, or it would be taken as text of the next line.
  if (crPending_) {
    crPending_ = false;
    if (buffer_[begin_] == LF) {
      ++begin_;
      if (begin_ == end_ && !Fill()) return true;
    }
  }
  return false;
}

void TextInput::ReadLine(Text& line) {
  line.Clear();
  // The line is empty here just as for a blank line, so callers need AtEnd to tell the two apart.
  if (AtEnd()) return;
  for (;;) {
    const char* start = buffer_ + begin_;
    size_t available = end_ - begin_;
    const char* cr = static_cast<const char*>(std::memchr(start, CR, available));
    size_t span = cr ? size_t(cr - start) : available;
    // Must be copied before Fill overwrites the buffer; a long line is gathered over several
    // fills.
    line.Append(std::string_view(start, span));
    if (cr) {
      begin_ += span + 1;
      if (begin_ < end_) {
        if (buffer_[begin_] == LF) ++begin_;
      } else {
        // Looking for the LF now would mean another read, which could wait; AtEnd does it when
        // more is wanted.
        crPending_ = true;
      }
      return;
    }
    begin_ = end_;
    if (!Fill()) return;  // a last line without a line end
  }
}
