#include "dossupport/dosutil.h"

#include <cstring>

#include "dossupport/tickhook.h"
#include "platform/bios.h"
#include "platform/core/runtime.h"
#include "platform/dosservices.h"

TextOutput Screen;
uint8_t DosMajor = 0;
MultitaskerKind Multitasker = mkUnknown;
uint8_t IdleThreshold = 9;
bool SavedBreakCheck = false;

namespace {

constexpr int IdleTicks = 7;  // the tick counter this unit owns
ExitProcedure previousExitProc = nullptr;

void RestoreOnExit() {
  SetBreakCheck(SavedBreakCheck);
  ExitProc = previousExitProc;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int HexDigit(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The run-time's standard conversion of text to a signed 32-bit number:
// leading blanks, an optional sign, decimal digits or "$" and hexadecimal
// digits. Code 0 on success; otherwise v is 0 and the code is the position of
// the first unusable character, or the position past the end when a digit
// was still expected.
void StandardConversion(const Text& s, int32_t& v, int16_t& code) {
  int n = s.Length();
  int i = 1;
  while (i <= n && s.At(i) == ' ') ++i;
  bool negative = false;
  if (i <= n && (s.At(i) == '+' || s.At(i) == '-')) negative = s.At(i++) == '-';
  bool hex = i <= n && s.At(i) == '$';
  if (hex) ++i;
  v = 0;
  if (i > n) {
    code = int16_t(i);
    return;
  }
  uint32_t magnitude = 0;
  for (; i <= n; ++i) {
    int digit = hex ? HexDigit(s.At(i)) : (IsDigit(s.At(i)) ? s.At(i) - '0' : -1);
    // The test runs before the digit is added, so magnitude cannot wrap. In decimal it admits up
    // to 2147483648: after 214748364 an 8 fits, since (2147483648 - 8) / 10 is 214748364, but a 9
    // gives 214748363 and is refused.
    bool fits = hex ? magnitude <= 0x0FFFFFFFu : magnitude <= (0x80000000u - uint32_t(digit)) / 10;
    if (digit < 0 || !fits) {
      code = int16_t(i);
      return;
    }
    magnitude = hex ? magnitude * 16 + uint32_t(digit) : magnitude * 10 + uint32_t(digit);
  }
  // In decimal only a minus sign makes 2147483648 valid; hexadecimal may use all 32 bits, so
  // $FFFFFFFF becomes -1.
  if (!hex && !negative && magnitude > 0x7FFFFFFFu) {
    code = int16_t(n);
    return;
  }
  v = int32_t(negative ? 0u - magnitude : magnitude);
  code = 0;
}

}  // namespace

void StartDosUtility(DosUtilityStart start) {
  Screen.BindToConsole();
  SavedBreakCheck = dos::GetBreakCheck();
  previousExitProc = ExitProc;
  ExitProc = RestoreOnExit;
  if (start == DosUtilityStart::Full) {
    DetectEnvironment();
    if (DosMajor < 3) {
      Output.Write('\a');
      Output.WriteLine("This program requires DOS version 3 or higher.");
      Halt(255);
    }
  }
  bios::SpeakerOff();
}

uint8_t ScreenRows() {
  uint8_t columns = bios::ScreenColumns();
  if (columns == 0) return 25;  // no width to divide by: the standard screen
  // Each screen cell takes two bytes, character and attribute. A 4096-byte page at 80 columns
  // gives 2048 / 80 = 25 rows, and 8192 bytes give 51, taken as 50.
  unsigned rows = (bios::VideoPageBytes() / 2u) / columns;
  return rows >= 50 ? 50 : rows >= 43 ? 43 : rows >= 25 ? 25 : 12;
}

void TrimRight(Text& s) {
  int n = s.Length();
  while (n > 0 && s.At(n) == ' ') --n;
  s.SetLength(n);
}

void TrimLeft(Text& s) {
  int i = 1;
  while (i <= s.Length() && s.At(i) == ' ') ++i;
  s.Delete(1, i - 1);
}

void Trim(Text& s) {
  TrimRight(s);
  TrimLeft(s);
}

Text UpperCase(const Text& s) {
  Text upper = s;
  for (int i = 1; i <= upper.Length(); ++i) upper.Set(i, UpperChar(char(upper.At(i))));
  return upper;
}

void TrimUpper(Text& s) {
  Trim(s);
  s = UpperCase(s);
}

Text LongToStr(int32_t n) {
  char digits[12];
  int at = sizeof digits;
  // Negating as unsigned also works for -2147483648, whose magnitude no int32_t holds.
  uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
  do {
    digits[--at] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[--at] = '-';
  return Text(std::string_view(digits + at, sizeof digits - size_t(at)));
}

// Empty text succeeds with value 0, because code starts as the length. On failure value stays 0
// and code is 1 for more than ten characters after the sign, the length for ten that sort above
// 2147483647, -16 below min, -1 above max, or else the conversion's error position.
void ParseLong(const Text& s, int32_t& value, int16_t& code, int32_t min, int32_t max) {
  code = int16_t(s.Length());
  value = 0;
  if (s.Empty()) return;
  std::string_view digits = s.View();
  if (digits[0] == '+' || digits[0] == '-') digits.remove_prefix(1);
  if (digits.size() > 10) {
    code = 1;
    return;
  }
  if (digits.size() == 10 && digits > std::string_view("2147483647")) return;
  int32_t v;
  StandardConversion(s, v, code);
  if (v < min) {
    code = -16;
    return;
  }
  if (v > max) {
    code = -1;
    return;
  }
  if (code == 0) value = v;
}

// On failure b keeps its old value.
void ParseByte(const Text& s, uint8_t& b, int16_t& code) {
  int32_t t;
  ParseLong(s, t, code, 0, 255);
  if (code == 0) b = uint8_t(t);
}

void SetBreakCheck(bool on) { dos::SetBreakCheck(on); }

void SetIdleThreshold(uint8_t ticks) { IdleThreshold = ticks; }

void ReleaseTimeSlice() {
  if (ReadTickCounter(IdleTicks) < int32_t(IdleThreshold)) return;
  ResetTickCounter(IdleTicks);
  switch (Multitasker) {
    case mkDos: dos::DosIdle(); break;
    case mkOs2:
    case mkWindows: dos::ReleaseCurrentTimeSlice(); break;
    case mkDesqView: dos::DesqViewPause(); break;
    case mkUnknown: break;
  }
}

void DetectEnvironment() {
  DosMajor = dos::GetVersion().major;
  // The order matters: a major version of 20 or more settles OS/2 before the other systems are
  // asked, and plain DOS is what remains when neither DESQview nor Windows answers.
  if (DosMajor >= 20) {
    Multitasker = mkOs2;
  } else if (dos::DesqViewCheck() != 0xFF) {
    Multitasker = mkDesqView;
  } else {
    Multitasker = dos::WindowsVersionQuery() == 0 ? mkWindows : mkDos;
  }
}
