// LAPSE: runs a command line through the command processor and reports how
// long it took, measured with the BIOS clock tick.
#include <algorithm>

#include "lapse/countedstring.h"
#include "lapse/environment.h"
#include "lapse/fatalexit.h"
#include "lapse/filerecord.h"
#include "lapse/runcommand.h"
#include "lapse/ticks.h"
#include "platform/commandtail.h"
#include "platform/doshandle.h"
#include "platform/dos.h"
#include "platform/runtime.h"
#include "platform/textconventions.h"
#include "platform/textstream.h"

namespace {

// "/c " and the command, trimmed and out of its quotes, fill the 255
// characters of CommandLine at most; the tail before that may hold what a
// text holds, its leading blank and those quotes included.
constexpr int MaxCommandLength = 252;

constexpr std::string_view Banner = "LAPSE 1.0\xE1  Free for any use, no warranty.";

// After the banner, one write of a line end and these lines, each ended.
constexpr std::string_view HelpLines[] = {
    "LAPSE times batch or program execution time. It executes the command line with",
    "a copy of the command processor. Timing begins when the command processor has",
    "been loaded (the load time of the executed process is included in the time).",
    "To time a directory listing do:",
    "      LAPSE DIR",
    "To send the output of LAPSE and the directory listing to a file do:",
    "      LAPSE DIR >FILE",
    "To keep I/O redirection of LAPSE separate from the executed process, just",
    "enclose the command in double quotes. LAPSE`s output will go to the console",
    "and the command`s output will go to the specified file:",
    "      LAPSE \"DIR >FILE\"",
    "Or, to send LAPSE`s output to one file and a command with re-directable output",
    "to another file:",
    "      LAPSE \"DIR >FILE1\" >FILE2",
    "Which is the same as:",
    "      LAPSE >FILE2 \"DIR >FILE1\"",
};

constexpr size_t HelpBytes(size_t lineEnd) {
  size_t n = lineEnd;
  for (std::string_view line : HelpLines) n += line.size() + lineEnd;
  return n;
}
static_assert(HelpBytes(2) == 802);  // with DOS's CR LF

// Constant-initialised: nothing runs before main.
constinit FileRecord StdOutRecord{UnbufferedFile, 1, fmOutput};
constinit FileRecord StdErrRecord{UnbufferedFile, 2, fmOutput};
constinit CountedString CommandLine(255);
constinit CountedString ComspecText(255);
constinit dos::Date StartDate{};

// The banner's E1h is code page 437's, as the streams carry it.
void WriteBannerLine(FileRecord& record) {
  char room[3 * Banner.size()];
  WriteTextLine(record, ToStreamText(Banner, room));
}

void ShowHelp() {
  WriteBannerLine(StdErrRecord);
  std::string_view lineEnd = StreamLineEnd();
  char text[HelpBytes(2)];
  size_t n = 0;
  auto append = [&](std::string_view s) {
    std::copy(s.begin(), s.end(), text + n);
    n += s.size();
  };
  append(lineEnd);
  for (std::string_view line : HelpLines) {
    append(line);
    append(lineEnd);
  }
  dos::WriteHandle(2, text, n);
}

// The same for --help, on the standard output.
void WriteHostHelp() {
  char room[3 * Banner.size()];
  Output.WriteLine(ToStreamText(Banner, room));
  Output.WriteLine();
  for (std::string_view line : HelpLines) Output.WriteLine(line);
}

// The command tail, trimmed, without the double quotes around it.
void TakeCommandLine() {
  SetCommandTailCapacity(Text::Capacity);
  TakeArgumentsAsShellWords();
  const Text& tail = CommandTail();
  if (CommandTailOverflowed()) FatalExit(CommandTooLong);
  uint8_t counted[1 + Text::Capacity];
  counted[0] = uint8_t(tail.Length());
  std::copy(tail.Data(), tail.Data() + tail.Length(), counted + 1);
  CopyCounted(counted, CommandLine);
  TrimText(CommandLine);
  if (CommandLine.Length() == 0) {
    ShowHelp();
    Halt(0);
  }
  int last = CommandLine.Length();
  if (last >= 2 && CommandLine.Chars()[0] == '"' && CommandLine.Chars()[last - 1] == '"') {
    DeleteText(CommandLine, uint16_t(last), 1);
    DeleteText(CommandLine, 1, 1);
  }
  if (CommandLine.Length() > MaxCommandLength) FatalExit(CommandTooLong);
}

void FindCommandProcessor() {
  CopyAsciiz("comspec", ComspecText);
  if (!GetEnvVar(ComspecText)) FatalExit("No COMSPEC= in environment");
  InsertText("/c ", CommandLine, 1);
}

void WriteReportLine(std::string_view label, std::string_view value) {
  WriteText(StdOutRecord, label);
  WriteTextLine(StdOutRecord, value);
}

void WriteTimeLine(std::string_view label, uint32_t ticks) {
  CountedString time(11);
  FormatTicks(ticks, time);
  WriteReportLine(label, time.View());
}

void WriteReport() {
  CountedString date(10);
  CountedString field(4);
  const struct {
    uint16_t value;
    uint8_t width;
  } parts[] = {{StartDate.month, 2}, {StartDate.day, 2}, {StartDate.year, 4}};
  for (const auto& part : parts) {
    if (date.Length() > 0) InsertText("/", date, uint16_t(date.Length() + 1));
    FormatUnsigned(part.value, '0', part.width, field);
    InsertText(field.View(), date, uint16_t(date.Length() + 1));
  }

  WriteTextLine(StdOutRecord, " ");
  WriteBannerLine(StdOutRecord);
  WriteReportLine("        Date: ", date.View());
  WriteReportLine("Command line: ", {CommandLine.Chars() + 3, size_t(CommandLine.Length() - 3)});
  WriteTimeLine("  Start time: ", StartTicks);
  WriteTimeLine(" Finish time: ", FinishTicks);
  WriteTimeLine("Elapsed time: ", ElapsedTicks(StartTicks, FinishTicks));
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  AnswerHostOptions("lapse", WriteHostHelp);
  if (dos::GetVersion().major < 2) FatalExit("Incorrect DOS version.");
  InstallTickWatcher();
  AssignFile(StdOutRecord, "CON");
  AssignFile(StdErrRecord, "CON");
  StartDate = dos::GetDate();

  TakeCommandLine();
  FindCommandProcessor();
  RunCommand(CommandLine, ComspecText);
  WriteReport();
  Halt(0);
}
