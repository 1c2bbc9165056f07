/*
 * Hands each text to DOS at once and ends the program on the first write that fails, so callers
 * get no status back. WriteTextLine goes through WriteText, which passes the DOS code to
 * CheckWrite.
 */
#include "lapse/filerecord.h"

#include "lapse/fatalexit.h"
#include "lapse/messages.h"
#include "platform/core/doserrortext.h"
#include "platform/core/textconventions.h"
#include "platform/doshandle.h"

// Texts as string_view literals, whose length the compiler knows: the
// freestanding DOS build would count a plain literal's at run time.
using namespace std::string_view_literals;

void AssignFile(FileRecord& record, std::string_view name) {
  // Emptied first, so that the insertion at 1 replaces the old name.
  record.name.SetLength(0);
  InsertText(name, record.name, 1);
}

void WriteText(FileRecord& record, std::string_view s, uint16_t line) {
  if (record.mode != fmOutput && record.mode != fmInOut) FatalExit("File not open for output"sv);
  if (s.empty()) return;
  uint16_t code = dos::WriteHandle(record.handle, s.data(), s.size());
  // Counted before the check: a failing first write is reported as 0001.
  ++record.writes;
  CheckWrite(record, code, line, record.writes);
}

void WriteTextLine(FileRecord& record, std::string_view s, uint16_t line) {
  WriteText(record, s, line);
  // A write of its own: after a non-empty s on a fresh record, its ordinal is 2.
  WriteText(record, StreamLineEnd(), line);
}

void CheckWrite(const FileRecord& record, uint16_t code, uint16_t firstTrace, uint16_t secondTrace) {
  if (code == 0) return;
  // The four modes are consecutive, so a range test covers them.
  if (record.mode < fmClosed || record.mode > fmInOut) FatalExit("IOERR$: Invalid packet"sv);
  MessageBuffer report;
  SetMessageBuffer(report);
  BeginTemplate(ReportTemplate);
  AppendDecimal(code, 0, ' ');
  CopyTemplate();
  AppendText(DosErrorText(code));
  FlushMessageLine();
  ResetMessage();
  BeginTemplate(ReportTemplate + ReportFileLine);
  AppendText(record.name.View());
  CopyTemplate();
  AppendHexWord(firstTrace);
  CopyTemplate();
  AppendHexWord(secondTrace);
  FlushMessageLine();
  ResetMessage();
  // The report is already out; the empty text adds nothing and only halts.
  FatalExit(""sv);
}
