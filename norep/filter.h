#pragma once
// NOREP: copies the standard input to the standard output and drops every
// line whose compare window equals that of the line directly before it.
#include <cstdint>
#include <string_view>

// The compare window: StartColumn on, ColumnCount columns, cut at the end
// of the line.
extern int16_t StartColumn;
extern int16_t ColumnCount;

// The help screen on the console, then exit code 1.
[[noreturn]] void NorepHelp();
// The help text, to Output as it is bound.
void WriteNorepHelp();
// message on the console, then the exit code.
[[noreturn]] void NorepFail(std::string_view message, uint8_t code);

// NOREP's whole run: the switches, then the filter; ends the program.
[[noreturn]] void FilterDuplicates();
