// LAPSE: runs a command line through the command processor and reports how
// long it took, measured with the BIOS clock tick.
#include <algorithm>

#include "lapse/countedstring.h"
#include "lapse/environment.h"
#include "lapse/fatalexit.h"
#include "lapse/filerecord.h"
#include "lapse/runcommand.h"
#include "lapse/ticks.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/core/textconventions.h"
#include "platform/core/textstream.h"
#include "platform/doshandle.h"
#include "platform/dosservices.h"

// Texts as string_view literals, whose length the compiler knows: the
// freestanding DOS build would count a plain literal's at run time.
using namespace std::string_view_literals;

namespace {

// The command processor's switch to run a command. With it, the command,
// trimmed and out of its quotes, fills CommandLine's 255 characters at most.
constexpr std::string_view RunSwitch = "/c "sv;
constexpr int MaxCommandLength = 255 - int(RunSwitch.size());

constexpr std::string_view Banner = "LAPSE 1.0\xE1  Free for any use, no warranty.";

// After the banner, in one write: a line end, then these lines, each ended.
constexpr std::string_view HelpText =
    "\r\n"
    "LAPSE times batch or program execution time. It executes the command line with\r\n"
    "a copy of the command processor. Timing begins when the command processor has\r\n"
    "been loaded (the load time of the executed process is included in the time).\r\n"
    "To time a directory listing do:\r\n"
    "      LAPSE DIR\r\n"
    "To send the output of LAPSE and the directory listing to a file do:\r\n"
    "      LAPSE DIR >FILE\r\n"
    "To keep I/O redirection of LAPSE separate from the executed process, just\r\n"
    "enclose the command in double quotes. LAPSE`s output will go to the console\r\n"
    "and the command`s output will go to the specified file:\r\n"
    "      LAPSE \"DIR >FILE\"\r\n"
    "Or, to send LAPSE`s output to one file and a command with re-directable output\r\n"
    "to another file:\r\n"
    "      LAPSE \"DIR >FILE1\" >FILE2\r\n"
    "Which is the same as:\r\n"
    "      LAPSE >FILE2 \"DIR >FILE1\"\r\n";
static_assert(HelpText.size() == 802);

// LAPSE's two channels, opened at start rather than loaded with the
// program: a record is mostly the zero room of its name, which takes no
// byte of the program file (it lies in .bss) only while the whole record
// starts as zero bytes. No member of the union is alive until Open assigns
// the record.
union StandardRecord {
  constexpr StandardRecord() : unopened() {}
  char unopened;
  FileRecord record;
};
constinit StandardRecord StdOut;
constinit StandardRecord StdErr;
FileRecord& StdOutRecord = StdOut.record;
FileRecord& StdErrRecord = StdErr.record;

// Open for output on the handle, named "CON".
void Open(StandardRecord& channel, uint16_t handle) {
  channel.record = {UnbufferedFile, handle, fmOutput};
  AssignFile(channel.record, "CON"sv);
}

// Constant-initialised: nothing runs before main.
constinit CountedString CommandLine(255);
constinit CountedString ComspecText(255);
constinit dos::Date StartDate{};

// The banner's E1h is code page 437's, as the streams carry it.
void WriteBannerLine(FileRecord& record) {
  char room[3 * Banner.size()];
  WriteTextLine(record, ToStreamText(Banner, room));
}

// The help as DOS has it, or without its carriage returns where lines end
// with LF alone.
void ShowHelp() {
  WriteBannerLine(StdErrRecord);
  if (!Conventions().unixLines) {
    dos::WriteHandle(2, HelpText.data(), HelpText.size());
    return;
  }
  char text[HelpText.size()];
  size_t n = 0;
  for (char c : HelpText) {
    if (c != '\r') text[n++] = c;
  }
  dos::WriteHandle(2, text, n);
}

// The same for --help, on the standard output.
void WriteHostHelp() {
  char room[3 * Banner.size()];
  Output.WriteLine(ToStreamText(Banner, room));
  for (std::string_view rest = HelpText; !rest.empty();) {  // every line ends with CR LF
    size_t end = rest.find("\r\n"sv);
    Output.WriteLine(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
}

// The command tail, trimmed, without the double quotes around it.
void TakeCommandLine() {
  SetCommandTailCapacity(Text::Capacity);  // a whole text: its leading blank and quotes go below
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
  if (!GetEnvVar(ComspecText)) FatalExit("No COMSPEC= in environment"sv);
  InsertText(RunSwitch, CommandLine, 1);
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
  FormatDate(StartDate, date);

  WriteTextLine(StdOutRecord, " "sv);
  WriteBannerLine(StdOutRecord);
  WriteReportLine("        Date: "sv, date.View());
  std::string_view command = CommandLine.View();
  command.remove_prefix(RunSwitch.size());
  WriteReportLine("Command line: "sv, command);
  WriteTimeLine("  Start time: "sv, StartTicks);
  WriteTimeLine(" Finish time: "sv, FinishTicks);
  WriteTimeLine("Elapsed time: "sv, ElapsedTicks(StartTicks, FinishTicks));
}

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv);
  AnswerHostOptions("lapse", WriteHostHelp);
  if (dos::GetVersion().major < 2) FatalExit("Incorrect DOS version."sv);
  InstallTickWatcher();
  Open(StdOut, 1);
  Open(StdErr, 2);
  StartDate = dos::GetDate();

  TakeCommandLine();
  FindCommandProcessor();
  RunCommand(CommandLine, ComspecText);
  WriteReport();
  Halt(0);
}
