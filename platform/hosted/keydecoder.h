#pragma once
// Turns the bytes a terminal sends into the PC keyboard's keystrokes: the
// CSI and SS3 sequences of xterm, tmux, rxvt and the Linux console with
// their Shift, Alt and Ctrl modifiers, Alt as Esc before a key or a whole
// sequence, xterm's modifyOtherKeys and the CSI u form of keys with
// modifiers, the erase character as Backspace, UTF-8 as code page 437.
// The decoder only sees
// bytes; the caller reads them and tells it when the short wait for the rest
// of a sequence has run out.
#include <cstdint>

#include "platform/bios.h"
#include "platform/hosted/pcscancodes.h"

// The scan code of a keystroke that no PC key makes: a sequence no key of
// the PC sends, or a character that code page 437 does not hold.
constexpr uint8_t UnknownKeyScanCode = 0xFF;

// How long to wait for the rest of a sequence before taking what has come
// as complete (a lone Esc, a cut sequence).
constexpr int SequenceWaitMilliseconds = 40;

class KeyDecoder {
 public:
  // The terminal's erase character, delivered as Backspace (8); -1: none.
  void SetEraseCharacter(int character) { erase_ = character; }

  // The next byte from the terminal. One byte completes at most four
  // keystrokes: take them all before feeding the next.
  void Feed(uint8_t byte);

  // Whether a sequence has begun that further bytes may continue. The caller
  // then waits up to SequenceWaitMilliseconds for a byte, and calls
  // ExpireWait when none came.
  bool Incomplete() const { return state_ != State::Ground; }
  void ExpireWait();

  // Whether a decoded keystroke is ready, and taking the next one.
  bool Ready() const { return queueCount_ > 0; }
  bool Take(bios::Keystroke& key);

  // Whether the byte, fed now, would be a keystroke by itself, its own
  // character: nothing is pending and the byte begins nothing. A reader may
  // take a run of such bytes as their keystrokes without feeding them.
  bool Plain(uint8_t byte) const {
    return state_ == State::Ground && queueCount_ == 0 && byte != 0x1B && byte != 0 && int(byte) != erase_ &&
           !(byte >= 0xC2 && byte <= 0xF4);
  }

 private:
  enum class State : uint8_t { Ground, Escape, EscapeEscape, Csi, LinuxFunctionKey, Ss3, Utf8 };
  static constexpr int MaxParameters = 4;
  static constexpr uint32_t MaxCharacter = 0x10FFFF;
  static constexpr int QueueSize = 8;

  void Emit(uint8_t character, uint8_t scanCode);
  void EmitUnknown() { Emit(0, UnknownKeyScanCode); }
  void FeedGround(uint8_t byte);
  void FeedEscape(uint8_t byte);
  void FeedEscapeEscape(uint8_t byte);
  void FeedSequence(uint8_t byte);
  void FeedUtf8(uint8_t byte);
  void BeginSequence(State state, bool alt);
  void BeginUtf8(uint8_t lead, bool afterEscape);
  void EmitUtf8Bytes();
  void EmitCsi(uint8_t final);
  void EmitSs3(uint8_t final);
  void EmitKey(uint8_t scanCode);
  void EmitAltCharacter(uint32_t character);
  void EmitModifiedCharacter(uint32_t character, pcscancodes::Modifiers mods);

  State state_ = State::Ground;
  int erase_ = -1;
  // The sequence being read: its numeric parameters, the count of bytes
  // after its introducer, whether it holds anything no key sends, and
  // whether an Esc came before it (Alt, in rxvt).
  uint32_t parameters_[MaxParameters] = {};
  int parameterCount_ = 0;
  int sequenceLength_ = 0;
  bool foreign_ = false;
  bool altSequence_ = false;
  // The UTF-8 character being read.
  uint8_t utf8Bytes_[4] = {};
  int utf8Have_ = 0;
  int utf8Need_ = 0;
  uint32_t codePoint_ = 0;
  bool altCharacter_ = false;  // Esc came before it
  bios::Keystroke queue_[QueueSize] = {};
  int queueHead_ = 0;
  int queueCount_ = 0;
};
