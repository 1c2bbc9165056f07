#include "norep/filter.h"

#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/core/textconventions.h"
#include "platform/core/textstream.h"
#include "platform/core/utf8.h"
#include "toolkit/switches.h"

int16_t StartColumn = 1;
int16_t ColumnCount = 255;

namespace {

constexpr int32_t LargestColumn = 255;
char InputBuffer[StreamBufferSize];
char OutputBuffer[StreamBufferSize];

// Whether the columns are characters of UTF-8 rather than bytes.
bool columnsAreCharacters = false;

// The bytes that `count` columns at the start of s take.
size_t ColumnBytes(std::string_view s, size_t count) {
  if (count >= s.size()) return s.size();
  return columnsAreCharacters && count > 0 ? Utf8Prefix(s, count) : count;
}

std::string_view Window(std::string_view line) {
  line.remove_prefix(ColumnBytes(line, size_t(StartColumn - 1)));
  return {line.data(), ColumnBytes(line, size_t(ColumnCount))};
}

// The value of a column switch just found, or the failure with message.
int16_t ColumnValue(std::string_view message) {
  if (ValueNumber > LargestColumn || ValueNumber < 1) NorepFail(message, 1);
  return int16_t(ValueNumber);
}

// Until the streams are bound, Output is the console: help and switch
// errors reach the screen even when the standard output is redirected.
void ReadSwitches() {
  if (FindSwitch("/?", Anywhere, NoValue)) NorepHelp();
  StartColumn = FindSwitch("/s", Anywhere, DecimalValue) ? ColumnValue("Invalid value for the start column") : 1;
  ColumnCount = FindSwitch("/c", Anywhere, DecimalValue) ? ColumnValue("Invalid value for the column count") : 255;
  if (FindSwitch("/", Anywhere, TextValue)) {
    Text message("Invalid or conflicting options: ");
    message.Append(ValueText.View());
    NorepFail(message.View(), 1);
  }
}

}  // namespace

void NorepHelp() {
  WriteNorepHelp();
  Halt(1);
}

void WriteNorepHelp() {
  Output.WriteLine("NOREP 0.02  Copyright notice: free for any use, no warranty.");
  Output.WriteLine("Removes duplicate adjacent lines from the standard input and writes");
  Output.WriteLine("the rest of the lines to the standard output.");
  Output.WriteLine();
  Output.WriteLine("Syntax:");
  Output.WriteLine();
  Output.WriteLine("  NOREP switches <file1 >file2");
  Output.WriteLine();
  Output.WriteLine("Switches:");
  Output.WriteLine();
  Output.WriteLine(" /sn - n is the start column of the comparision. The default is 1.");
  Output.WriteLine(" /cn - n is the count of columns to compare. The default is 255.");
}

void NorepFail(std::string_view message, uint8_t code) {
  Output.WriteLine(message);
  Halt(code);
}

void FilterDuplicates() {
  ReadSwitches();
  Input.BindToHandle(0, InputBuffer);
  Output.BindToHandle(1, OutputBuffer);
  columnsAreCharacters = Conventions().utf8;
  bool firstLine = true;
  while (!Input.AtEnd()) {
    std::string_view CurrentLine = Input.ReadLine();
    std::string_view window = Window(CurrentLine);
    // Of the line before only its window is ever read again: the input
    // keeps it (Kept) where it lies in its buffer until a read must move it.
    if (firstLine || window != Input.Kept()) Output.WriteLine(CurrentLine);
    firstLine = false;
    Input.Keep(window);
  }
  Halt(0);
}
