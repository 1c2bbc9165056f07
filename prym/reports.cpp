/*
 * Writes fixed texts and rows of the key name table through Output, while clearing the screen and
 * wiping the pause prompt go through console. Output holds text back in its buffer, so it is
 * flushed before a console or keyboard step that relies on earlier text being out. The Show
 * functions leave through Halt and do not come back; WriteHelp returns, so that a caller can use
 * the text and end its last line itself.
 */
#include "prym/reports.h"

#include <iterator>

#include "dossupport/dosutil.h"
#include "platform/console.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"
#include "prym/keyboard.h"
#include "prym/keynames.h"

namespace {

// The help screen after the banner; the last line has no line end.
constexpr std::string_view HelpLines[] = {
    "PRYM.EXE  is  a symbolic implementation of the DOS CHOICE command  with  names",
    "for all keys. It writes the key name to the standard output or sets it into an",
    "environment variable. Keys above ASCII 127 are output as a number of 128..255.",
    "",
    "Syntax:    PRYM switches text",
    "",
    "Switches:",
    "/codes     Display key code of pressed key.",
    "/k:list    Specifies a comma delimited list of allowable key  names,  such  as",
    "           /k:A,B,C,D,F1,ESC,CTRLC or /k:\"a,B,ESC\". The default is any key.",
    "/keys      Show key names - writes the key names to the standard output.",
    "/t:d,n     Default output is d after n seconds, such as /t:timeout,15",
    "/s         Treat alphabetic keys as case sensitive. Would require /k:\"a,b,c\".",
    "/set:e     Sets  environment variable e instead of writing the key name to the",
    "           standard output.",
    "text       Prompt string to display.  Use  quotes  to  allow  leading/trailing",
    "           space.",
    "/@row,col  The screen position to write the prompt",
    "Colons  are optional in the switch parameters. Switch parameters are converted",
    "to uppercase unless they are enclosed in double quotes.",
    "",
    "Errorlevels:",
    "  0 - normal exit;  1 - option error;  5 - Esc was pressed;  6 - Timeout",
};

// An entry takes 10 + 1 + 3 = 14 columns, the length of the heading's text for one column; change
// the widths and the heading together.
constexpr int NameField = 10;
constexpr int CodeField = 3;

// "F1" in a field of 10 gets eight blanks before it. Text longer than the field is written whole
// and pushes the rest of the line to the right.
void WriteRightAligned(std::string_view s, int width) {
  for (int pad = width - int(s.size()); pad > 0; --pad) Output.Write(' ');
  Output.Write(s);
}

void WriteKeyListHeading() {
  for (int column = 0; column < KeyListColumns; ++column) Output.Write("     Name Code");
  Output.WriteLine();
}

void WriteKeyListEntry(const KeyNameEntry& entry) {
  WriteRightAligned(entry.Name, NameField);
  Output.Write(' ');
  WriteRightAligned(LongToStr(entry.ScanCode).View(), CodeField);
}

// Any key continues; the keys pressed with it are thrown away, so that one
// burst of keys turns one page only. Without a keyboard that can still
// deliver, the listing goes on instead of waiting for ever.
void PauseForKey() {
  Output.Write("-More-");
  // Without the flush the prompt could stay in the buffer while the loop below already waits for a
  // key.
  Output.Flush();
  while (!KeyAvailable() && KeysCanCome()) {
  }
  while (KeyAvailable()) ReadKeyPress();
  // Back to the start of the line and clear it, so that the next page's heading takes the place of
  // "-More-".
  console::Write("\r");
  console::ClearToEndOfLine();
}

}  // namespace

void WriteHelp() {
  Output.WriteLine(Banner);
  constexpr int lines = int(std::size(HelpLines));
  for (int i = 0; i < lines - 1; ++i) Output.WriteLine(HelpLines[i]);
  Output.Write(HelpLines[lines - 1]);
}

void ShowHelp() {
  Output.Flush();  // what came before stays before the clearing
  console::ClearScreen();
  WriteHelp();
  Halt(0);
}

void ShowKeyList() {
  Output.Flush();
  console::ClearScreen();
  Output.WriteLine(Banner);
  // Rounded up so that a partly filled last line counts: (230 + 3) / 4 = 58 lines.
  constexpr int lineCount = (KeyNameRows + KeyListColumns - 1) / KeyListColumns;
  for (int line = 0; line < lineCount; ++line) {
    if (line % KeyListPageRows == 0) WriteKeyListHeading();
    for (int column = 1; column <= KeyListColumns; ++column) {
      int row = line * KeyListColumns + column;
      if (row <= KeyNameRows) WriteKeyListEntry(KeyNameRow(row));
    }
    Output.WriteLine();
    if (line > 0 && (line + 1) % KeyListPageRows == 0) PauseForKey();
  }
  Halt(0);
}

void ShowVersion(std::string_view banner) {
  Text word(banner);
  // Takes off the program's name and the blank after it. "Prym 0.03  Names..." then shrinks to
  // "0.03" at the next blank and to "003" without its dot, which makes PRYM003, 7 characters.
  word.Delete(1, word.Pos(' '));
  TrimUpper(word);
  if (int space = word.Pos(' '); space > 0) word.SetLength(space - 1);
  for (int dot = word.Pos('.'); dot > 0; dot = word.Pos('.')) word.Delete(dot, 1);
  Text version("PRYM");
  version.Append(word.View());
  Output.WriteLine(version);
  if (version.Length() > 8) {
    Output.WriteLine("Version?");
    Halt(1);
  }
  Halt(0);
}
