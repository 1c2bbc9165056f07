#include "norep/filter.h"

#include <utility>

#include "platform/runtime.h"
#include "platform/text.h"
#include "platform/textstream.h"
#include "toolkit/switches.h"

int16_t StartColumn = 1;
int16_t ColumnCount = 255;

namespace {

constexpr int32_t LargestColumn = 255;
char InputBuffer[StreamBufferSize];
char OutputBuffer[StreamBufferSize];

std::string_view Window(const Text& line) { return line.Copy(StartColumn, ColumnCount); }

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
  Halt(1);
}

void NorepFail(std::string_view message, uint8_t code) {
  Output.WriteLine(message);
  Halt(code);
}

void FilterDuplicates() {
  ReadSwitches();
  Input.BindToHandle(0, InputBuffer);
  Output.BindToHandle(1, OutputBuffer);
  // The two lines trade places after each line instead of being copied.
  Text lines[2];
  Text* CurrentLine = &lines[0];
  Text* PreviousLine = &lines[1];
  bool firstLine = true;
  while (!Input.AtEnd()) {
    Input.ReadLine(*CurrentLine);
    if (firstLine || Window(*CurrentLine) != Window(*PreviousLine)) Output.WriteLine(*CurrentLine);
    firstLine = false;
    std::swap(CurrentLine, PreviousLine);
  }
  Halt(0);
}
