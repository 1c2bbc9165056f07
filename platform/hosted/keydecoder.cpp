#include "platform/hosted/keydecoder.h"

#include "platform/hosted/codepage437.h"
#include "platform/hosted/pcscancodes.h"

namespace {

using namespace pcscancodes;

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Backspace = 8;

// The PC keyboard's scan codes of the letter keys A to Z.
constexpr uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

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

bool IsLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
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
    Emit(Esc, 0);  // Esc pressed twice; the second may begin a sequence
    state_ = State::Escape;
  } else if (byte == '[') {
    BeginSequence(State::Csi);
  } else if (byte == 'O') {
    BeginSequence(State::Ss3);
  } else if (IsLetter(byte)) {
    Emit(0, LetterScanCodes[(byte | 0x20) - 'a']);
  } else if (byte >= '0' && byte <= '9') {
    Emit(0, AltDigitScanCodes[byte - '0']);
  } else if (byte == '-') {
    Emit(0, AltMinusScanCode);
  } else if (byte == '=') {
    Emit(0, AltEqualsScanCode);
  } else if (IsUtf8Lead(byte)) {
    BeginUtf8(byte, true);
  } else {
    EmitUnknown();
  }
}

void KeyDecoder::BeginSequence(State state) {
  state_ = state;
  parameters_[0] = 0;
  parameterCount_ = 1;
  sequenceLength_ = 0;
  foreign_ = false;
}

void KeyDecoder::FeedSequence(uint8_t byte) {
  bool first = sequenceLength_ == 0;
  ++sequenceLength_;
  if (byte >= '0' && byte <= '9') {
    uint16_t& p = parameters_[parameterCount_ - 1];
    p = uint16_t(p >= 1000 ? 9999 : p * 10 + (byte - '0'));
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

void KeyDecoder::EmitCsi(uint8_t final) {
  Modifiers mods = ModifiersOf(parameterCount_ >= 2 ? parameters_[1] : 1);
  uint8_t scanCode = 0;
  switch (final) {
    case 'Z': scanCode = ShiftTabScanCode; break;
    case 'a': case 'b': case 'c': case 'd':  // rxvt's Shift with the arrows
      scanCode = CursorScanCode(uint8_t(final - 'a' + 'A'), {});
      break;
    case '~': scanCode = TildeScanCode(parameters_[0], mods); break;
    // rxvt gives the modifier in the final byte.
    case '$': scanCode = TildeScanCode(parameters_[0], {.shift = true}); break;
    case '^': scanCode = TildeScanCode(parameters_[0], {.ctrl = true}); break;
    case '@': scanCode = TildeScanCode(parameters_[0], {.shift = true, .ctrl = true}); break;
    default: scanCode = CursorScanCode(final, mods); break;
  }
  if (scanCode == 0) {
    EmitUnknown();
  } else {
    Emit(0, scanCode);
  }
}

void KeyDecoder::EmitSs3(uint8_t final) {
  // The keypad in application mode sends its characters as SS3 j to y.
  static constexpr char KeypadCharacters[] = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') {
    Emit(uint8_t(KeypadCharacters[final - 'j']), 0);
    return;
  }
  if (final == 'M') {
    Emit('\r', 0);  // the keypad's Enter
    return;
  }
  if (final == 'X') {
    Emit('=', 0);
    return;
  }
  // Older xterms put the modifier alone before the final byte.
  Modifiers mods = ModifiersOf(sequenceLength_ > 1 ? parameters_[parameterCount_ - 1] : 1);
  uint8_t scanCode = final >= 'a' && final <= 'd'  // rxvt's Ctrl with the arrows
                         ? CursorScanCode(uint8_t(final - 'a' + 'A'), {.ctrl = true})
                         : CursorScanCode(final, mods);
  if (scanCode == 0) {
    EmitUnknown();
  } else {
    Emit(0, scanCode);
  }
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
  uint8_t code;
  // Only code page 437's upper half: an overlong form of ASCII is no key.
  if (!altCharacter_ && codePoint_ >= 0x80 && cp437::CodeOf(codePoint_, code)) {
    Emit(code, 0);
    return;
  }
  EmitUnknown();  // read whole, so that none of its bytes counts as a key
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
    case State::Ss3:
      // Esc and O alone is Alt+Shift+O.
      if (sequenceLength_ == 0) {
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
