#pragma once
// Output channels on DOS handles, and the report of a failed write.
#include <cstdint>
#include <string_view>

#include "lapse/countedstring.h"

enum FileMode : uint16_t {
  fmClosed = 0xD7B0,
  fmInput = 0xD7B1,
  fmOutput = 0xD7B2,
  fmInOut = 0xD7B3,
};

// Every write goes straight to DOS (kind 1, the only kind LAPSE uses).
constexpr uint8_t UnbufferedFile = 1;

struct FileRecord {
  uint8_t kind = UnbufferedFile;
  uint16_t handle = 0;
  uint16_t mode = fmClosed;
  CountedString name{80};  // shown in I/O error reports
  uint16_t writes = 0;     // DOS writes so far, for the traceback
};

// Names the record; the handles LAPSE uses (0 to 4) are not checked.
void AssignFile(FileRecord& record, std::string_view name);

// One DOS write of s to the record's handle (none for an empty s), checked
// by CheckWrite. A record not open for output ends the program with "File
// not open for output". The traceback of a failure is the source line of
// the call and the ordinal of the write on its record.
void WriteText(FileRecord& record, std::string_view s, uint16_t line = __builtin_LINE());
// WriteText of s, then of the line end (CR LF; LF in Unix text).
void WriteTextLine(FileRecord& record, std::string_view s, uint16_t line = __builtin_LINE());

// After a DOS write: nothing when code is 0; otherwise the two-line I/O error
// report on the standard error, "I/O Error " code ". " its text, then "File: "
// the record's name ", Traceback: " and the two words in hexadecimal, and the
// end of the program with exit code 0. A record whose mode is none of the
// four ends the program with "IOERR$: Invalid packet" instead.
void CheckWrite(const FileRecord& record, uint16_t code, uint16_t firstTrace, uint16_t secondTrace);
