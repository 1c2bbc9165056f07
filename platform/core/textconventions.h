#pragma once
// The text conventions of a run: how the standard streams end their lines
// and carry characters. Decided once at start, before any module starts:
// the host's own text where it is not DOS's (POSIX), unless the user asks
// for DOS's there too.
//
// Conventions, ToStreamText and FromStreamText are implemented for POSIX,
// Windows and the simulated machine in platform/hosted/streamtext.cpp, and
// for DOS inline below; a backend that decides the conventions at its start
// sets them through platform/hosted/streamtext.h.
#include <string_view>

#include "platform/core/text.h"

struct TextConventions {
  // Lines written end with LF instead of CR LF; a line read ends at LF, at
  // CR LF or at a lone CR; 1Ah is an ordinary character.
  bool unixLines = false;
  // The standard streams carry UTF-8: the 255-character limit of a line and
  // NOREP's columns count characters, and code page 437 text is written as
  // UTF-8.
  bool utf8 = false;
  // The console is a screen, which takes DOS's line ends whatever the
  // streams carry; otherwise it writes to the standard error as they do.
  bool consoleIsScreen = true;
};

// The conventions of this run; on DOS, and wherever the host's own text is
// DOS's (Windows), always the DOS conventions. A real-mode DOS program knows
// them when it is built, so the code for any other text drops out of its
// 64 KB.
#ifdef DOS_REAL_MODE
inline constexpr TextConventions DosTextConventions{};
inline const TextConventions& Conventions() { return DosTextConventions; }
#else
const TextConventions& Conventions();
#endif

// The line end of the standard streams, and of the console.
inline std::string_view StreamLineEnd() { return Conventions().unixLines ? "\n" : "\r\n"; }
inline std::string_view ConsoleLineEnd() {
  return Conventions().consoleIsScreen ? std::string_view("\r\n") : StreamLineEnd();
}

// Code page 437 text (the suite's own) as the standard streams carry it: in
// UTF-8 where they carry UTF-8, else as it is. `room` holds 3 bytes a
// character; the result is a view of it or of `codes` itself.
//
// FromStreamText: a line of the standard input as code page 437 codes:
// where the streams carry UTF-8, each character becomes its code (FFh for
// one that code page 437 lacks) and a byte of no character stays its own
// code; else each byte is its own code. The result is a view of `codes` or
// of `line` itself.
#ifdef DOS_REAL_MODE
inline std::string_view ToStreamText(std::string_view codes, char*) { return codes; }
inline std::string_view FromStreamText(std::string_view line, Text&) { return line; }
#else
std::string_view ToStreamText(std::string_view codes, char* room);
std::string_view FromStreamText(std::string_view line, Text& codes);
#endif
