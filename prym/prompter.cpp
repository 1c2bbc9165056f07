#include "prym/prompter.h"

#include <cstring>

#include "dossupport/cursor.h"
#include "dossupport/dates.h"
#include "dossupport/dosutil.h"
#include "dossupport/masterenv.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/core/textconventions.h"
#include "platform/core/textstream.h"
#include "platform/dosservices.h"
#include "platform/memory.h"
#include "prym/keyboard.h"
#include "prym/keynames.h"
#include "prym/reports.h"
#include "toolkit/switches.h"

namespace {

constexpr int32_t MaxTimeoutSeconds = 117951676;
constexpr int MaxAllowedKeys = 50;
constexpr char ListEnd = '\x04';

// A name of the /k list: at most 8 characters, as every key name is.
class ListedKey {
 public:
  static constexpr int Capacity = 8;
  // Cuts a longer name without notice. The callers pass single characters or names found in the
  // table, so nothing is lost.
  void Assign(const Text& name) {
    int n = name.Length() < Capacity ? name.Length() : Capacity;
    std::memcpy(chars_, name.Data(), size_t(n));
    length_ = uint8_t(n);
  }
  std::string_view View() const { return {chars_, length_}; }

 private:
  uint8_t length_ = 0;
  char chars_[Capacity] = {};
};

// Zero means absent: no listed keys accepts every key, no timeout seconds leaves Deadline unused,
// and row and column count from 1.
struct PromptSettings {
  bool ShowCodes = false;
  bool CaseSensitive = false;
  ListedKey AllowedKeys[MaxAllowedKeys];
  int AllowedKeyCount = 0;
  Text EnvVarName;
  Text DefaultName;
  int32_t TimeoutSeconds = 0;
  int32_t Deadline = 0;
  uint8_t PromptRow = 0;
  uint8_t PromptColumn = 0;
};

PromptSettings settings;
char OutputBuffer[4096];

// The names of the table that no keystroke is named by, and the keystroke
// each stands for in a list: the one a user means by it. A key accepted
// through such a name is reported by that name, as the list wrote it.
struct KeyAlias {
  const char* name;
  uint8_t asciiCode;
  uint8_t scanCode;  // only for extended keys (character 0)
};
// Enter, for example, is named CTRLM by KeyNameOf, so /K:ENTER could never match without its row
// here.
constexpr KeyAlias KeyAliases[] = {
    {"NUL", 0, 3},  // Ctrl+2, the key that types the NUL character
    {"BKS", 8, 0},
    {"TAB", 9, 0},
    {"LF", 10, 0},
    {"CR", 13, 0},
    {"ENTER", 13, 0},
    {"CTRLINS", 0, 82},
};

[[noreturn]] void ReportOptionError(std::string_view message) {
  Output.WriteLine(message);
  Output.WriteLine("Use PRYM /? for a brief help screen.");
  Halt(1);
}

[[noreturn]] void ReportOptionError(std::string_view message, const Text& detail) {
  Text line(message);
  line.Append(detail.View());
  ReportOptionError(line.View());
}

[[noreturn]] void ReportEnvironmentError(std::string_view text) {
  Output.Write("PRYM: ");
  ReportOptionError(text);
}

// The file's failure, whole however long its path.
[[noreturn]] void ReportMasterFileFailure(memory::MasterEnvironmentResult result) {
  Output.Write("PRYM: ");
  memory::WriteMasterEnvironmentFailure(Output, result);
  ReportOptionError({});
}

bool FirstWordIsVersion() {
  // Works on a copy, leaving the command tail whole for the switches and the prompt.
  Text word = CommandTail();
  TrimLeft(word);
  int blank = word.Pos(' ');
  if (blank > 0) word.SetLength(blank - 1);
  return UpperCase(word) == "/VERSION";
}

// The next comma-separated item of `list` (which ends with a comma) from
// position `at`, or the end marker once `at` is past the end.
Text NextListItem(const Text& list, int& at) {
  // The marker differs from an empty item, which the caller skips. For \"A,F1,\" the calls give
  // \"A\" with `at` 3, \"F1\" with `at` 6, then the marker, as 6 is past length 5.
  if (at > list.Length()) return Text(std::string_view(&ListEnd, 1));
  int end = at;
  while (end <= list.Length() && list.At(end) != ',') ++end;
  Text item(list.Copy(at, end - at));
  at = end + 1;
  return item;
}

bool IsLetterOrDigit(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

void ReadAllowedKeys() {
  Text list = ValueText;
  list.Append(',');
  int at = 1;
  for (Text item = NextListItem(list, at); !(item.Length() == 1 && item.At(1) == uint8_t(ListEnd));
       item = NextListItem(list, at)) {
    Trim(item);
    if (item.Empty()) continue;
    // Longer names are folded to match the table's capitals. A single letter keeps its case,
    // because /S has not been read yet; ReadSwitches folds it later if needed.
    if (item.Length() > 1) {
      item = UpperCase(item);
      if (!FindKeyName(item)) ReportOptionError("/K: Undefined key name specified: ", item);
    } else if (!IsLetterOrDigit(item.At(1))) {
      ReportOptionError("/K: Single keys other than alphabetic and numeric must be named");
    }
    // Tested before storing, so 50 names fit and the 51st ends the program. A repeated name counts
    // again.
    if (settings.AllowedKeyCount == MaxAllowedKeys) ReportOptionError("/K: More than 50 key names specified");
    settings.AllowedKeys[settings.AllowedKeyCount++].Assign(item);
  }
}

int32_t SecondsNow(dos::Time& time) {
  time = dos::GetTime();
  dos::Date date = dos::GetDate();
  return DateTimeToSeconds(date.year, date.month, date.day, time.hour, time.minute, time.second);
}

void ReadTimeout() {
  int comma = ValueText.Pos(',');
  if (comma == 0) ReportOptionError("/T:d,n: Either the timeout string or the timeout seconds is missing.");
  Text name(ValueText.Copy(1, comma - 1));
  Trim(name);
  settings.DefaultName = settings.CaseSensitive ? name : UpperCase(name);
  Text seconds(ValueText.Copy(comma + 1, Text::Capacity));
  Trim(seconds);
  if (seconds.Empty()) ReportOptionError("/T:d,n: Missing timeout seconds n");
  int16_t code;
  ParseLong(seconds, settings.TimeoutSeconds, code, 1, MaxTimeoutSeconds);
  if (code != 0) ReportOptionError("/T:d,n: Timeout seconds n must be from 1 to ", LongToStr(MaxTimeoutSeconds));
  dos::Time time;
  // The clock is compared in whole seconds, so a start late in a second is rounded up. With n = 5,
  // a start at 10.80 gives 16, a wait of 5.2 seconds instead of 4.2; a start at 10.30 gives 15, a
  // wait of 4.7.
  settings.Deadline = SecondsNow(time) + settings.TimeoutSeconds + (time.hundredths > 50 ? 1 : 0);
}

void ReadPromptPosition() {
  int comma = ValueText.Pos(',');
  if (comma == 0) ReportOptionError("/@row,col: missing one or more parameters");
  Text row(ValueText.Copy(1, comma - 1));
  Trim(row);
  int16_t code;
  ParseByte(row, settings.PromptRow, code);
  if (code != 0 || settings.PromptRow == 0 || settings.PromptRow > ScreenRows()) {
    ReportOptionError("@row,col: Error in row or row > crtheight");
  }
  Text column(ValueText.Copy(comma + 1, Text::Capacity));
  Trim(column);
  ParseByte(column, settings.PromptColumn, code);
  if (code != 0 || settings.PromptColumn == 0 || settings.PromptColumn > bios::ScreenColumns()) {
    ReportOptionError("@row,col: Error in col or col > crtwidth");
  }
}

void ReadSwitches() {
  settings = PromptSettings{};  // an absent switch leaves its default, whatever ran before
  if (FindSwitch("/?", Anywhere, NoValue)) ShowHelp();
  settings.ShowCodes = FindSwitch("/CODES", Anywhere, NoValue);
  if (FindSwitch("/KEYS", Anywhere, NoValue)) ShowKeyList();
  if (FindSwitch("/K", Anywhere, TextValue)) ReadAllowedKeys();
  if (FindSwitch("/SET", Anywhere, TextValue)) settings.EnvVarName = ValueText;
  settings.CaseSensitive = FindSwitch("/S", Anywhere, NoValue);
  // Without /S the pressed key's name is folded to capitals, so a listed \"y\" must become \"Y\"
  // or it would never match.
  if (!settings.CaseSensitive) {
    for (int i = 0; i < settings.AllowedKeyCount; ++i) {
      ListedKey& key = settings.AllowedKeys[i];
      if (key.View().size() == 1) key.Assign(UpperCase(Text(key.View())));
    }
  }
  // Has to follow /S, since ReadTimeout folds the default name by CaseSensitive.
  if (FindSwitch("/T", Anywhere, TextValue)) ReadTimeout();
  if (FindSwitch("/@", Anywhere, TextValue)) ReadPromptPosition();
}

// Trims the prompt and takes off its outer quotes; inside them every run of
// double quotes shrinks to one.
void PreparePrompt(Text& prompt) {
  Trim(prompt);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (prompt.Length() > 1 && prompt.At(1) == '"' && prompt.At(prompt.Length()) == '"') {
    prompt.Delete(prompt.Length(), 1);
    prompt.Delete(1, 1);
    // Searching again after each deletion shrinks longer runs too: three quotes become two, then
    // one.
    for (int pair = prompt.Pos("\"\""); pair != 0; pair = prompt.Pos("\"\"")) prompt.Delete(pair, 1);
  }
}

// Whether the list accepts the key; the name is the list's for an alias.
bool Accepted(uint8_t asciiCode, uint8_t scanCode, Text& keyName) {
  if (settings.AllowedKeyCount == 0) return true;
  for (int i = 0; i < settings.AllowedKeyCount; ++i) {
    if (settings.AllowedKeys[i].View() == keyName.View()) return true;
  }
  // Reached only when the key's own name is not listed. For /K:CR,ENTER and character 13, CTRLM
  // matches nothing, and the first listed alias, CR, becomes the name. Scan codes count only for
  // extended keys, as ReadKeyPress gives 0 with a character.
  for (int i = 0; i < settings.AllowedKeyCount; ++i) {
    for (const KeyAlias& alias : KeyAliases) {
      if (settings.AllowedKeys[i].View() == std::string_view(alias.name) && alias.asciiCode == asciiCode &&
          (asciiCode != 0 || alias.scanCode == scanCode)) {
        keyName = settings.AllowedKeys[i].View();
        return true;
      }
    }
  }
  return false;
}

// Waits for a key the list accepts, or the timeout. Returns the exit code.
uint8_t WaitForKey(const Text& prompt, Text& keyName) {
  for (;;) {
    uint8_t asciiCode, scanCode;
    if (prompt.Empty()) HideCursor();
    for (;;) {
      SetIdleThreshold(1);
      ReleaseTimeSlice();
      dos::Time time;
      if (settings.TimeoutSeconds > 0 && SecondsNow(time) >= settings.Deadline) {
        if (prompt.Empty()) PopCursor();
        keyName = settings.DefaultName;
        return 6;
      }
      if (KeyAvailable()) break;
      if (settings.TimeoutSeconds == 0 && !KeysCanCome()) {
        if (prompt.Empty()) PopCursor();
        // A read that failed, told on the standard error: in $(...) it
        // can be no key's name. The prompt's line ends first, so that
        // where the prompt went to the standard error too the message
        // stands on a line of its own.
        if (!prompt.Empty()) Screen.WriteLine();
        Output.BindToHandle(2, OutputBuffer);
        Output.WriteLine("PRYM: No key can be read: the keyboard input has ended.");
        Halt(uint8_t(IoFailure::Read));
      }
    }
    if (prompt.Empty()) PopCursor();
    KeyPress key = ReadKeyPress();
    asciiCode = key.AsciiCode;
    scanCode = key.ScanCode;
    if (settings.ShowCodes) {
      Output.Write(LongToStr(asciiCode));
      if (asciiCode == 0) {
        Output.Write(' ');
        Output.Write(LongToStr(scanCode));
      }
      Output.WriteLine();
      Output.Flush();
    }
    uint8_t exitCode = asciiCode == 27 ? 5 : 0;
    keyName = KeyNameOf(asciiCode, scanCode);
    if (!settings.CaseSensitive) keyName = UpperCase(keyName);
    if (Accepted(asciiCode, scanCode, keyName)) return exitCode;
  }
}

// Ends the prompt's line. DOS text has an empty line on the standard
// output before the name; the host's own text ends the line where the
// prompt went, on the console, so that $(prym ...) gets the name alone.
void EndPromptLine(const Text& prompt) {
  if (prompt.Empty()) return;
  if (Conventions().unixLines) {
    Screen.WriteLine();
  } else {
    Output.WriteLine();
  }
}

void ReportKey(const Text& prompt, const Text& keyName) {
  EndPromptLine(prompt);
  if (settings.EnvVarName.Empty()) {
    Output.WriteLine(keyName);
    return;
  }
  Text entry = settings.EnvVarName;
  entry.Append('=');
  entry.Append(keyName.View());
  memory::MasterEnvironmentResult opened = memory::OpenMasterEnvironment();
  if (opened != memory::MasterEnvironmentResult::Ok) ReportMasterFileFailure(opened);
  int16_t code = 0;
  bool stored = EnvCommand(entry, FindMasterPsp(), true, code);
  memory::MasterEnvironmentResult closed = memory::CloseMasterEnvironment();
  if (!stored) ReportEnvironmentError(EnvResultText(code));
  if (closed != memory::MasterEnvironmentResult::Ok) ReportMasterFileFailure(closed);
}

}  // namespace

void RunPrompter() {
  // Comes first because the version, the help and the error messages may already need Output.
  Output.BindToHandle(1, OutputBuffer);
  if (FirstWordIsVersion()) ShowVersion();
  console::SetCheckBreak(false);
  SetBreakCheck(false);
  ReadSwitches();

  Text& prompt = CommandTail();
  PreparePrompt(prompt);
  if (settings.PromptRow != 0 && settings.PromptColumn != 0) console::GotoXY(settings.PromptColumn, settings.PromptRow);
  Screen.Write(prompt);

  Text keyName;
  uint8_t exitCode = WaitForKey(prompt, keyName);
  // A failure to store the variable ends the program in here with 1, so the key's own exit code is
  // not returned.
  ReportKey(prompt, keyName);
  Halt(exitCode);
}
