#pragma once
// The run-time's buffered text streams on the standard handles, and the
// program's two standard streams Input and Output.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

// The buffer of a standard stream that moves a whole input: large files
// pass with few calls to the host. A real-mode DOS program holds its code,
// its data and two of them in one 64 KB segment: there they are smaller.
#ifdef DOS_REAL_MODE
constexpr size_t StreamBufferSize = 16384;
#else
constexpr size_t StreamBufferSize = 30720;
#endif

// An output text stream: bound to the console (straight to the screen at the
// cursor, not caught by redirection) or to a standard handle through a
// buffer the caller gives, which must last as long as the binding. A failed
// write ends the program through the run-time error stop.
class TextOutput {
 public:
  void BindToConsole();
  void BindToHandle(int handle, char* buffer, size_t size);
  template <size_t Size>
  void BindToHandle(int handle, char (&buffer)[Size]) {
    BindToHandle(handle, buffer, Size);
  }

  void Write(std::string_view s);
  void Write(const Text& t) { Write(t.View()); }
  void Write(char c) { Write(std::string_view(&c, 1)); }
  void WriteLine(std::string_view s = {});  // s, then CR LF
  void WriteLine(const Text& t) { WriteLine(t.View()); }
  void Flush();

 private:
  int handle_ = -1;  // -1: the console
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

// An input text stream on a standard handle with the line rules of the
// suite: a line ends at CR, an LF right after the CR belongs to the line
// end, any other LF is an ordinary character; the input ends at its physical
// end or at the first 1Ah byte; a line longer than 255 characters is cut to
// its first 255 and the rest of it up to its line end is skipped. The
// buffer is the caller's and must last as long as the binding.
class TextInput {
 public:
  void BindToHandle(int handle, char* buffer, size_t size);
  template <size_t Size>
  void BindToHandle(int handle, char (&buffer)[Size]) {
    BindToHandle(handle, buffer, Size);
  }

  // True when no line is left: the physical end or a 1Ah byte is next.
  bool AtEnd();
  // Reads the next line; at the end the line is empty.
  void ReadLine(Text& line);

 private:
  bool Fill();  // false at the physical end
  int handle_ = 0;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool crPending_ = false;  // a CR ended the last line at the buffer's end
};

// The program's standard text streams. Output starts bound to the console.
extern TextInput Input;
extern TextOutput Output;
