#include "platform/hosted/keydecoder.h"

#include "platform/hosted/pcscancodes.h"

namespace {

using namespace pcscancodes;

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Backspace = 8;

// The PC keyboard's scan codes of the letter keys A to Z.
constexpr uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The characters 128 to 255 of code page 437.
constexpr uint16_t CodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The modifier parameter of a sequence: 1 plus 1 for Shift, 2 for Alt, 4
// for Ctrl, 8 for Meta (taken as Alt).
Modifiers ModifiersOf(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & (2 | 8)) != 0};
}

// The key of "CSI n ~": 0 when n names none.
uint8_t TildeScanCode(int number, Modifiers mods) {
  switch (number) {
    case 1: case 7: return EditingScanCode(Home, mods);
    case 2: return EditingScanCode(Ins, mods);
    case 3: return EditingScanCode(Del, mods);
    case 4: case 8: return EditingScanCode(End, mods);
    case 5: return EditingScanCode(PgUp, mods);
    case 6: return EditingScanCode(PgDn, mods);
    case 11: case 12: case 13: case 14: case 15: return FunctionScanCode(number - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return FunctionScanCode(number - 11, mods);
    case 23: case 24: return FunctionScanCode(number - 12, mods);
    default: return 0;
  }
}

// The keys that CSI and SS3 share by their final byte: 0 for none.
uint8_t CursorScanCode(uint8_t final, Modifiers mods) {
  switch (final) {
    case 'A': return EditingScanCode(Up, mods);
    case 'B': return EditingScanCode(Down, mods);
    case 'C': return EditingScanCode(Right, mods);
    case 'D': return EditingScanCode(Left, mods);
    case 'H': return EditingScanCode(Home, mods);
    case 'F': return EditingScanCode(End, mods);
    case 'P': case 'Q': case 'R': case 'S': return FunctionScanCode(final - 'P' + 1, mods);
    default: return 0;
  }
}

// The code page 437 code of a character above 127; 0 when it has none.
uint8_t CodePage437Code(uint32_t codePoint) {
  for (int i = 0; i < 128; ++i) {
    if (CodePage437High[i] == codePoint) return uint8_t(128 + i);
  }
  return 0;
}

// What the PC keyboard gives for Ctrl with a key other than a letter, by
// the key's character: the control characters, Ctrl+2's NUL as (0, 3),
// Ctrl+Tab's code; the keys it gives nothing for have no row here.
struct ControlKey {
  uint32_t character;
  bios::Keystroke keystroke;
};
constexpr ControlKey ControlKeys[] = {
    {'2', {0, Ctrl2ScanCode}}, {'@', {0, Ctrl2ScanCode}}, {' ', {' ', 0}}, {'[', {27, 0}}, {'{', {27, 0}},
    {'\\', {28, 0}}, {'|', {28, 0}}, {']', {29, 0}}, {'}', {29, 0}}, {'6', {30, 0}}, {'^', {30, 0}},
    {'-', {31, 0}}, {'_', {31, 0}}, {'\r', {'\n', 0}}, {0x7F, {0x7F, 0}}, {'\b', {0x7F, 0}}, {'\t', {0, CtrlTabScanCode}},
};

bool IsLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }
bool IsUtf8Lead(uint8_t b) { return b >= 0xC2 && b <= 0xF4; }

}  // namespace

void KeyDecoder::Emit(uint8_t character, uint8_t scanCode) {
  if (queueCount_ == QueueSize) return;  // the caller takes before it feeds on
  queue_[(queueHead_ + queueCount_) % QueueSize] = {character, scanCode};
  ++queueCount_;
}

bool KeyDecoder::Take(bios::Keystroke& key) {
  if (queueCount_ == 0) return false;
  key = queue_[queueHead_];
  queueHead_ = (queueHead_ + 1) % QueueSize;
  --queueCount_;
  return true;
}

void KeyDecoder::Feed(uint8_t byte) {
  switch (state_) {
    case State::Ground: FeedGround(byte); break;
    case State::Escape: FeedEscape(byte); break;
    case State::EscapeEscape: FeedEscapeEscape(byte); break;
    case State::Csi:
    case State::Ss3: FeedSequence(byte); break;
    case State::LinuxFunctionKey:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        Emit(0, FunctionScanCode(byte - 'A' + 1, {}));
      } else {
        EmitUnknown();
      }
      break;
    case State::Utf8: FeedUtf8(byte); break;
  }
}

void KeyDecoder::FeedGround(uint8_t byte) {
  if (byte == Esc) {
    state_ = State::Escape;
  } else if (int(byte) == erase_) {
    Emit(Backspace, 0);
  } else if (byte == 0) {
    Emit(0, Ctrl2ScanCode);
  } else if (IsUtf8Lead(byte)) {
    BeginUtf8(byte, false);
  } else {
    Emit(byte, 0);  // a byte that starts no UTF-8 character passes as its code
  }
}

void KeyDecoder::FeedEscape(uint8_t byte) {
  state_ = State::Ground;
  if (byte == Esc) {
    state_ = State::EscapeEscape;  // Esc pressed twice, or Alt with a key that sends a sequence
  } else if (byte == '[') {
    BeginSequence(State::Csi, false);
  } else if (byte == 'O') {
    BeginSequence(State::Ss3, false);
  } else if (IsUtf8Lead(byte)) {
    BeginUtf8(byte, true);
  } else {
    EmitAltCharacter(byte);
  }
}

void KeyDecoder::FeedEscapeEscape(uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    BeginSequence(byte == '[' ? State::Csi : State::Ss3, true);
    return;
  }
  Emit(Esc, 0);  // the first was Esc pressed alone
  FeedEscape(byte);
}

// Alt with a character: the PC's codes for the letters, the digits, minus
// and equals; it has none for any other.
void KeyDecoder::EmitAltCharacter(uint32_t character) {
  if (IsLetter(character)) {
    Emit(0, LetterScanCodes[(character | 0x20) - 'a']);
  } else if (character >= '0' && character <= '9') {
    Emit(0, AltDigitScanCodes[character - '0']);
  } else if (character == '-') {
    Emit(0, AltMinusScanCode);
  } else if (character == '=') {
    Emit(0, AltEqualsScanCode);
  } else {
    EmitUnknown();
  }
}

// A key by its character with its modifiers, as modifyOtherKeys and the
// CSI u form report it: the keystroke the PC keyboard gives for the key.
void KeyDecoder::EmitModifiedCharacter(uint32_t character, Modifiers mods) {
  if (mods.alt) {
    EmitAltCharacter(character);
  } else if (mods.ctrl) {
    if (IsLetter(character)) {
      Emit(uint8_t(character & 0x1F), 0);
      return;
    }
    for (const ControlKey& key : ControlKeys) {
      if (key.character == character) {
        Emit(key.keystroke.character, key.keystroke.scanCode);
        return;
      }
    }
    EmitUnknown();
  } else if (character == '\t' && mods.shift) {
    Emit(0, ShiftTabScanCode);
  } else if (character == 0x7F || character == '\b') {
    Emit(Backspace, 0);  // the Backspace key
  } else if (character >= 1 && character < 128) {
    Emit(uint8_t(mods.shift && character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character), 0);
  } else if (uint8_t code = CodePage437Code(character)) {
    Emit(code, 0);
  } else {
    EmitUnknown();
  }
}

void KeyDecoder::BeginSequence(State state, bool alt) {
  state_ = state;
  altSequence_ = alt;
  parameters_[0] = 0;
  parameterCount_ = 1;
  sequenceLength_ = 0;
  foreign_ = false;
}

void KeyDecoder::FeedSequence(uint8_t byte) {
  bool first = sequenceLength_ == 0;
  ++sequenceLength_;
  if (byte >= '0' && byte <= '9') {
    uint32_t& p = parameters_[parameterCount_ - 1];
    if (p <= MaxCharacter) p = p * 10 + uint32_t(byte - '0');  // beyond it, no key's
  } else if (byte == ';') {
    if (parameterCount_ < MaxParameters) {
      parameters_[parameterCount_++] = 0;
    } else {
      foreign_ = true;
    }
  } else if (byte == '[' && first && state_ == State::Csi) {
    state_ = State::LinuxFunctionKey;
  } else if (IsFinal(byte) || (byte == '$' && state_ == State::Csi)) {
    State kind = state_;
    state_ = State::Ground;
    if (foreign_) {
      EmitUnknown();
    } else if (kind == State::Csi) {
      EmitCsi(byte);
    } else {
      EmitSs3(byte);
    }
  } else if (byte >= 0x20 && byte <= 0x3F) {
    foreign_ = true;  // private markers, sub-parameters, intermediates: read on to the end
  } else {
    // A byte that cannot be inside a sequence: the sequence was cut short.
    state_ = State::Ground;
    EmitUnknown();
    Feed(byte);
  }
}

void KeyDecoder::EmitKey(uint8_t scanCode) {
  if (scanCode == 0) {
    EmitUnknown();
  } else {
    Emit(0, scanCode);
  }
}

void KeyDecoder::EmitCsi(uint8_t final) {
  Modifiers mods = ModifiersOf(parameterCount_ >= 2 ? int(parameters_[1]) : 1);
  mods.alt = mods.alt || altSequence_;
  int number = int(parameters_[0]);
  switch (final) {
    case 'Z': EmitKey(mods.alt ? 0 : ShiftTabScanCode); break;
    case 'a': case 'b': case 'c': case 'd':  // rxvt's Shift with the arrows
      EmitKey(CursorScanCode(uint8_t(final - 'a' + 'A'), {.alt = mods.alt}));
      break;
    case 'u': EmitModifiedCharacter(parameters_[0], mods); break;
    case '~':
      if (number == 27 && parameterCount_ == 3) {  // modifyOtherKeys: 27, the modifiers, the character
        EmitModifiedCharacter(parameters_[2], mods);
      } else {
        EmitKey(TildeScanCode(number, mods));
      }
      break;
    // rxvt gives the modifier in the final byte.
    case '$': EmitKey(TildeScanCode(number, {.shift = true, .alt = mods.alt})); break;
    case '^': EmitKey(TildeScanCode(number, {.ctrl = true, .alt = mods.alt})); break;
    case '@': EmitKey(TildeScanCode(number, {.shift = true, .ctrl = true, .alt = mods.alt})); break;
    default: EmitKey(CursorScanCode(final, mods)); break;
  }
}

void KeyDecoder::EmitSs3(uint8_t final) {
  // The keypad in application mode sends its characters as SS3 j to y.
  static constexpr char KeypadCharacters[] = "*+,-./0123456789";
  char keypad = final >= 'j' && final <= 'y' ? KeypadCharacters[final - 'j']
                : final == 'M'                ? '\r'  // the keypad's Enter
                : final == 'X'                ? '='
                                              : 0;
  if (keypad != 0) {
    if (altSequence_) {
      EmitUnknown();  // Alt with the keypad types a code, a key of its own on no PC
    } else {
      Emit(uint8_t(keypad), 0);
    }
    return;
  }
  // Older xterms put the modifier alone before the final byte.
  Modifiers mods = ModifiersOf(sequenceLength_ > 1 ? int(parameters_[parameterCount_ - 1]) : 1);
  mods.alt = mods.alt || altSequence_;
  EmitKey(final >= 'a' && final <= 'd'  // rxvt's Ctrl with the arrows
              ? CursorScanCode(uint8_t(final - 'a' + 'A'), {.ctrl = true, .alt = mods.alt})
              : CursorScanCode(final, mods));
}

void KeyDecoder::BeginUtf8(uint8_t lead, bool afterEscape) {
  state_ = State::Utf8;
  altCharacter_ = afterEscape;
  utf8Bytes_[0] = lead;
  utf8Have_ = 1;
  utf8Need_ = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  codePoint_ = lead & (0x7F >> utf8Need_);
}

void KeyDecoder::FeedUtf8(uint8_t byte) {
  if (!IsContinuation(byte)) {
    state_ = State::Ground;
    EmitUtf8Bytes();
    Feed(byte);
    return;
  }
  utf8Bytes_[utf8Have_++] = byte;
  codePoint_ = codePoint_ << 6 | (byte & 0x3F);
  if (utf8Have_ < utf8Need_) return;
  state_ = State::Ground;
  uint8_t code = altCharacter_ ? 0 : CodePage437Code(codePoint_);
  if (code != 0) {
    Emit(code, 0);
  } else {
    EmitUnknown();  // read whole, so that none of its bytes counts as a key
  }
}

// A cut UTF-8 character is no character: its bytes pass as their codes,
// as bytes that start none do; after Esc it is one unknown key.
void KeyDecoder::EmitUtf8Bytes() {
  if (altCharacter_) {
    EmitUnknown();
    return;
  }
  for (int i = 0; i < utf8Have_; ++i) Emit(utf8Bytes_[i], 0);
}

void KeyDecoder::ExpireWait() {
  State was = state_;
  state_ = State::Ground;
  switch (was) {
    case State::Ground: break;
    case State::Escape: Emit(Esc, 0); break;
    case State::EscapeEscape:
      Emit(Esc, 0);
      Emit(Esc, 0);
      break;
    case State::Ss3:
      // Esc and O alone is Alt+Shift+O, after an Esc of its own.
      if (sequenceLength_ == 0) {
        if (altSequence_) Emit(Esc, 0);
        Emit(0, LetterScanCodes['O' - 'A']);
      } else {
        EmitUnknown();
      }
      break;
    case State::Csi:
    case State::LinuxFunctionKey: EmitUnknown(); break;
    case State::Utf8: EmitUtf8Bytes(); break;
  }
}
