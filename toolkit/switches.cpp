#include "toolkit/switches.h"

#include <initializer_list>
#include <string_view>

#include "dossupport/dosutil.h"
#include "platform/core/commandtail.h"
#include "platform/core/runtime.h"
#include "platform/core/textstream.h"

Text ValueText;
int32_t ValueNumber = 0;
NodeAddress SwitchAddress;
NodeAddressList SwitchAddressList;
NodeAddress DefaultAddress;

namespace {

constexpr int DecimalDigitsAllowed = 5;
constexpr int HexDigitsAllowed = 8;
constexpr int32_t LargestDecimal = 32767;

[[noreturn]] void Fail(std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) Output.Write(part);
  Output.WriteLine();
  Halt(1);
}

[[noreturn]] void FailNumber(const Text& name, std::string_view problem) {
  Fail({name.View(), ":", ValueText.View(), problem});
}

// The position of the free text: the first word that does not begin with a
// slash, or the last character when every word does; 1 for an empty tail.
int FindTextStart(const Text& tail) {
  // For "/A /B foo" the result is 7, the f. For "/A /B" it is 5, the last character, so that a
  // search up to this position still covers the last switch whole.
  int last = tail.Length();
  if (last == 0) return 1;
  int i = 1;
  for (;;) {
    while (i < last && tail.At(i) == ' ') ++i;
    if (tail.At(i) != '/') return i;
    while (i < last && tail.At(i) != ' ') ++i;
    if (i == last) return last;
  }
}

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(uint8_t c) {
  c = uint8_t(UpperChar(char(c)));
  return IsDecimalDigit(c) || (c >= 'A' && c <= 'F');
}

int HexDigitValue(uint8_t c) {
  c = uint8_t(UpperChar(char(c)));
  return IsDecimalDigit(c) ? c - '0' : c - 'A' + 10;
}

bool MayBeQuoted(ValueKind kind) {
  return kind == TextValue || kind == AddressValue || kind == AddressListValue;
}

// The length of the value at v. A quoted value loses its closing quote and
// one of each doubled quote from the tail on the way.
int MeasureValue(Text& tail, const Text& name, ValueKind kind, int v, bool quoted) {
  int length = 0;
  if (!quoted && (tail.At(v) == '+' || tail.At(v) == '-')) length = 1;
  for (;;) {
    int at = v + length;
    bool present = at <= tail.Length();
    uint8_t c = tail.At(at);
    if (quoted) {
      if (!present) Fail({"Missing closing quote in option"});
      if (c != '"') {
        ++length;
        continue;
      }
      // In "a""b" the first quote of the pair is deleted and the second kept; then the closing one
      // is deleted with no quote after it, which leaves a value of length 3.
      tail.Delete(at, 1);
      if (tail.At(at) != '"') return length;
      ++length;  // a doubled quote: one stays in the value
      continue;
    }
    if (!present || c == ' ') return length;
    // Addresses contain slashes themselves, so this test must come before the one that stops at
    // the next switch. Unquoted, they run to a blank or the end of the tail.
    if (kind == AddressValue || kind == AddressListValue) {
      ++length;
      continue;
    }
    if (c == name.At(1)) return length;
    bool takes = kind == TextValue || (kind == DecimalValue && IsDecimalDigit(c)) ||
                 (kind == HexValue && IsHexDigit(c));
    if (!takes) return length;
    ++length;
  }
}

// ValueText as a number: an optional sign, then decimal digits or "$" and
// hexadecimal digits, as 32-bit two's complement. False for a lone sign.
bool ConvertNumber(const Text& text, int32_t& number) {
  int i = 1;
  bool negative = false;
  if (text.At(i) == '+' || text.At(i) == '-') negative = text.At(i++) == '-';
  bool hex = text.At(i) == '$';
  if (hex) ++i;
  if (i > text.Length()) return false;
  // Unsigned arithmetic wraps where signed overflow would be undefined: $FFFFFFFF becomes -1. The
  // digits are not checked here, since MeasureValue admits only those of the kind.
  uint32_t magnitude = 0;
  for (; i <= text.Length(); ++i) {
    magnitude = hex ? magnitude * 16 + uint32_t(HexDigitValue(text.At(i))) : magnitude * 10 + uint32_t(text.At(i) - '0');
  }
  number = int32_t(negative ? 0u - magnitude : magnitude);
  return true;
}

void ReadNumberValue(const Text& name, ValueKind kind, int signLength) {
  if (ValueText.Empty()) FailNumber(name, ": missing number");
  int digitsAllowed = kind == DecimalValue ? DecimalDigitsAllowed : HexDigitsAllowed;
  // Leading zeros count too, so 000001 is refused as a decimal. Five decimal digits reach 99999 at
  // most, which fits 32 bits, so the range test below sees the true value.
  if (ValueText.Length() > signLength + digitsAllowed) FailNumber(name, ": number is invalid or too big");
  // Inserted after the length test, so that it does not count as a digit, and behind the sign,
  // where ConvertNumber expects it: -1F becomes -$1F.
  if (kind == HexValue) ValueText.Insert("$", signLength + 1);
  if (!ConvertNumber(ValueText, ValueNumber)) FailNumber(name, ": numeric error");
  if (kind == DecimalValue && (ValueNumber > LargestDecimal || ValueNumber < -LargestDecimal)) {
    FailNumber(name, ": number is too big");
  }
}

}  // namespace

bool FindSwitch(std::string_view switchName, SwitchScope scope, ValueKind kind) {
  // Switches read from a cut tail could mean something the user never typed.
  if (CommandTailOverflowed()) Fail({"Command line too long"});
  Text& tail = CommandTail();
  Text name = UpperCase(Text(switchName));
  if (name.Empty()) return false;

  int first = 1;
  int last = tail.Length();
  if (scope == InSwitchArea) last = FindTextStart(tail);
  if (scope == InTextArea) first = FindTextStart(tail);
  Text searched;
  searched.Assign(tail.Copy(first, last - first + 1));
  int found = UpperCase(searched).Pos(name.View());
  if (found == 0) return false;
  int p = found + first - 1;

  int v = p + name.Length();
  if (tail.At(v) == ':') ++v;
  int length = 0;
  bool quoted = false;
  int signLength = 0;
  if (kind != NoValue) {
    quoted = MayBeQuoted(kind) && tail.At(v) == '"';
    if (quoted) ++v;
    if (!quoted && (kind == DecimalValue || kind == HexValue) && (tail.At(v) == '+' || tail.At(v) == '-')) {
      signLength = 1;
    }
    length = MeasureValue(tail, name, kind, v, quoted);
  }
  ValueText.Assign(tail.Copy(v, length));
  // Only a quoted value keeps its case.
  if (!quoted) ValueText = UpperCase(ValueText);
  ValueNumber = 0;

  switch (kind) {
    case NoValue:
    case TextValue:
      break;
    case DecimalValue:
    case HexValue:
      ReadNumberValue(name, kind, signLength);
      break;
    case AddressValue:
      StartScan(ValueText);
      if (!ParseAddress(DefaultAddress, SwitchAddress, EndOfLineOnly)) Fail({"Error in address: ", ValueText.View()});
      break;
    case AddressListValue:
      if (!ParseAddressList(ValueText, DefaultAddress, SwitchAddressList)) {
        Fail({"Error in address list: ", ValueText.View()});
      }
      break;
  }
  // For "/P:25 file" read as a DecimalValue under the name /P, p is 1, v is 4 and length is 2, so
  // five characters go and " file" stays.
  if (name.Length() > 1) tail.Delete(p, v + length - p);
  return true;
}
