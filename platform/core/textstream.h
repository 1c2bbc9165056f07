#pragma once
// The run-time's buffered text streams on the standard handles, and the
// program's two standard streams Input and Output. Each follows the text
// conventions of the run (platform/core/textconventions.h) from its binding on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/text.h"
#include "platform/core/textconventions.h"
#include "platform/core/widecompares.h"

// The buffer of a standard stream that moves a whole input: large files
// pass with few calls to the host. A real-mode DOS program holds its code,
// its data and two of them in one 64 KB segment: there they are smaller.
#ifdef DOS_REAL_MODE
constexpr size_t StreamBufferSize = 16384;
#else
constexpr size_t StreamBufferSize = 30720;
#endif

// The most bytes of a line that an input stream hands out: 255 characters,
// each up to 4 bytes where the streams carry UTF-8.
constexpr size_t MaxLineBytes = 4 * Text::Capacity;
// The least buffer an input stream reads through: the line being read, up
// to where its 255 characters are known, and the part of the line before
// that the reader keeps (see TextInput::Keep).
constexpr size_t MinimumInputBuffer = 2 * MaxLineBytes;

// Copies n bytes; a short text in a few moves that read nothing past it,
// where a call of memcpy would cost more than the copy. In a 16-bit segment
// the C run-time's memcpy is a string move, a clock a byte, which those moves
// of 32-bit code do not beat.
inline void CopyBytes(char* to, const char* from, size_t n) {
#ifdef DOS_REAL_MODE
  std::memcpy(to, from, n);
#else
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {  // the first 8 bytes and the last 8, which may overlap
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
#endif
}

// An output text stream: bound to the console (straight to the screen at the
// cursor, not caught by redirection) or to a standard handle through a
// buffer the caller gives, which must last as long as the binding. A failed
// write ends the program through the run-time error stop.
class TextOutput {
 public:
  // The binding a program starts with: the console, and nothing buffered
  // that a binding would write out first.
  void StartOnConsole();
  void BindToConsole();
  void BindToHandle(int handle, char* buffer, size_t size);
  template <size_t Size>
  void BindToHandle(int handle, char (&buffer)[Size]) {
    BindToHandle(handle, buffer, Size);
  }

  void Write(std::string_view s);
  void Write(const Text& t) { Write(t.View()); }
  void Write(char c) { Write(std::string_view(&c, 1)); }
  // s, then the line end: CR LF, or LF where the standard streams carry Unix
  // text (a screen always takes CR LF).
  void WriteLine(std::string_view s = {}) {
    if (capacity_ - used_ >= s.size() + 2) {  // the common case, in one move
      char* at = buffer_ + used_;
      CopyBytes(at, s.data(), s.size());
      // Moves of a size known here are __builtin_memcpy: the freestanding
      // DOS build makes every std::memcpy a call, even of 2 bytes.
      __builtin_memcpy(at + s.size(), lineEnd_, 2);  // whole, but counted as long as it is
      used_ += s.size() + lineEndLength_;
      return;
    }
    Write(s);
    Write(std::string_view(lineEnd_, lineEndLength_));
  }
  void WriteLine(const Text& t) { WriteLine(t.View()); }
  // The first `length` bytes of `room` as a line: the room is copied whole
  // where the buffer has the space, which costs less than a copy of just
  // those bytes.
  template <size_t Size>
  void WriteLineFrom(const char (&room)[Size], size_t length) {
    if (capacity_ - used_ >= Size + 2) {
      char* at = buffer_ + used_;
      __builtin_memcpy(at, room, Size);
      __builtin_memcpy(at + length, lineEnd_, 2);
      used_ += length + lineEndLength_;
      return;
    }
    WriteLine({room, length});
  }
  void Flush();

 private:
  void TakeLineEnd(std::string_view lineEnd);
  int handle_ = -1;  // -1: the console
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t used_ = 0;
  char lineEnd_[2] = {'\r', '\n'};
  uint8_t lineEndLength_ = 2;
};

// An input text stream on a standard handle. With DOS text a line ends at
// CR, an LF right after the CR belongs to the line end and any other LF is
// an ordinary character, and the input ends at its physical end or at the
// first 1Ah byte; with Unix text a line ends at LF, CR LF or a lone CR, and
// only the physical end ends the input. A line longer than 255 characters is
// cut to its first 255, and the rest of it up to its line end is skipped; a
// last line without a line end is still a line.
class TextInput {
 public:
  // The buffer is the caller's, at least MinimumInputBuffer bytes, and must
  // last as long as the binding.
  void BindToHandle(int handle, char* buffer, size_t size);
  template <size_t Size>
  void BindToHandle(int handle, char (&buffer)[Size]) {
    static_assert(Size >= MinimumInputBuffer);
    BindToHandle(handle, buffer, Size);
  }

  // True when no line is left.
  bool AtEnd() { return begin_ == end_ && NoLineLeft(); }
  // The next line, without its line end; empty at the end. The view is of
  // the buffer and lasts until the next AtEnd or ReadLine.
  std::string_view ReadLine() {
#ifdef HAVE_WIDE_COMPARES
    // Where the lines are short, the common line of fewer than 64
    // characters, its end and the byte after it among the next 65 bytes,
    // found in place: a short line in the first 16, a longer one in one
    // mask of the next 48, with no branch on where among them it ends.
    if (!longLines_ && end_ - begin_ > 64) {
      const char* line = buffer_ + begin_;
      const __m128i cr = _mm_set1_epi8('\r');
      const __m128i other = _mm_load_si128(reinterpret_cast<const __m128i*>(otherEnds_));
      auto endsIn = [&](int block) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * block));
        return uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, other)))))
               << (16 * block);
      };
      uint64_t ends = endsIn(0);
      if (ends == 0) ends = endsIn(1) | endsIn(2) | endsIn(3);
      if (ends != 0) {
        size_t length = size_t(__builtin_ctzll(ends));
        begin_ += length + 1 + (line[length] == '\r' && line[length + 1] == '\n');
        return {line, length};
      }
    }
#endif
    // With DOS text one byte ends a line: a line of at most 255 bytes whose
    // end has come, the common line, needs one search from its start.
    if (otherLineEnd_ == '\r' && begin_ < end_) {
      const char* line = buffer_ + begin_;
      const auto* cr = static_cast<const char*>(std::memchr(line, '\r', end_ - begin_));
      if (cr != nullptr && size_t(cr - line) <= size_t(Text::Capacity)) {
        const size_t length = size_t(cr - line);
        TakeLineEndAt(begin_ + length);
#ifdef HAVE_WIDE_COMPARES
        longLines_ = length >= 64;
#endif
        return {line, length};
      }
    }
    return ReadLongerLine();
  }

  // The next line as code page 437 codes (see FromStreamText): decoded into
  // `codes` where the streams carry UTF-8 and it holds more than ASCII, else
  // as ReadLine gives it.
  std::string_view ReadCodePage437Line(Text& codes) {
    std::string_view line = ReadLine();
    if (!utf8_ || (asciiKnown_ && asciiOnly_)) return line;
    return DecodeLine(line, codes);
  }

  // A part of a line this stream gave, kept readable through the reads that
  // follow: a read that must make room moves it, and Kept tells where it is
  // now. Keeping another part gives this one up.
  void Keep(std::string_view part) {
    keptStart_ = part.empty() ? 0 : size_t(part.data() - buffer_);
    keptLength_ = part.size();
  }
  std::string_view Kept() const { return {buffer_ + keptStart_, keptLength_}; }

 private:
  bool NoLineLeft();
  std::string_view ReadLongerLine();
  // The first line end at or after `from`, or end_ when none has come.
  size_t NextLineEnd(size_t from);
  size_t Find(size_t from, char c) const;
  std::string_view DecodeLine(std::string_view line, Text& codes);
  bool Refill();  // false when nothing more came
  // Takes the line end at `at`, and an LF after a CR; inline, as every line
  // read takes one.
  void TakeLineEndAt(size_t at) {
    begin_ = at + 1;
    if (buffer_[at] != '\r') return;
    if (begin_ == end_) {
      crPending_ = true;  // an LF that comes first in the next read belongs to it
    } else if (buffer_[begin_] == '\n') {
      ++begin_;
    }
  }
  std::string_view Cut(const char* line, size_t length) const;

  int handle_ = 0;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t begin_ = 0;  // what is left to read lies from begin_ to end_
  size_t end_ = 0;
  size_t keptStart_ = 0;
  size_t keptLength_ = 0;
  bool eof_ = false;
  bool crPending_ = false;  // the last line ended at a CR that was the last byte read
  bool skipping_ = false;   // the last line was cut before its end came
  // The rules of the run's text, taken at the binding.
  char otherLineEnd_ = '\r';  // what ends a line besides CR: LF in Unix text
#ifdef HAVE_WIDE_COMPARES
  alignas(16) char otherEnds_[16] = {};  // otherLineEnd_ 16 times
#endif
  bool endsAt1Ah_ = true;
  // The last line read was 64 characters or longer: the next is searched
  // for in the long way at once, which text of long lines makes it.
  bool longLines_ = false;
  bool utf8_ = false;
  // Whether the buffer from the last line decoded on holds only ASCII,
  // which needs no decoding; found out once a read.
  bool asciiKnown_ = false;
  bool asciiOnly_ = false;
  // Where the next CR and the next other line end lie, as last searched
  // for; end_ when none has come.
  static constexpr size_t Unsearched = ~size_t(0);
  size_t nextCr_ = Unsearched;
  size_t nextOther_ = Unsearched;
  size_t decidedAt_ = Text::Capacity;  // the bytes that always hold a line's first 255 characters
};

// The program's standard text streams. Output starts bound to the console.
extern TextInput Input;
extern TextOutput Output;
