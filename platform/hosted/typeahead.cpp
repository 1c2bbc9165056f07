/*
 * Serves keystroke bytes from a stream against a count fixed by the last look. LookAgain sets that
 * count, TakeWaiting uses it up, and both it and Take go through Read, where an end or failure is
 * remembered for good.
 */
#include "platform/hosted/typeahead.h"

namespace hosted {

bool TypeAhead::Read(uint8_t& byte) {
  if (ended_) return false;
  if (regularFile_ && blockAt_ < blockEnd_) {
    byte = block_[blockAt_++];
    return true;
  }
  long n = regularFile_ ? ReadKeyboardStream(block_, sizeof block_) : ReadKeyboardStream(&byte, 1);
  if (n <= 0) {
    ended_ = true;
    failure_ = int(-n);
    waiting_ = 0;
    return false;
  }
  if (regularFile_) {
    blockAt_ = 1;
    blockEnd_ = size_t(n);
    byte = block_[0];
  }
  return true;
}

bool TypeAhead::TakeWaiting(uint8_t& byte) {
  if (waiting_ == 0 || !Read(byte)) return false;
  // A failed Read has already set waiting_ to 0, so the count drops only for a byte delivered and
  // cannot wrap.
  if (--waiting_ == 0) justTaken_ = true;
  return true;
}

bool TypeAhead::LookAgain() {
  if (waiting_ > 0) return true;
  if (justTaken_) {
    justTaken_ = false;
    return false;
  }
  if (ended_) return false;
  long n = KeyboardStreamReadable();
  if (n < 0) {
    ended_ = true;
    failure_ = int(-n);
    return false;
  }
  // Bytes in the block have left the stream, so they are added: 10 readable and 5 in the block
  // make 15.
  waiting_ = size_t(n) + (blockEnd_ - blockAt_);
  return waiting_ > 0;
}

bool TypeAhead::Take(uint8_t& byte) { return Read(byte); }

void TypeAhead::Discard() {
  waiting_ = 0;
  justTaken_ = true;
  blockAt_ = blockEnd_ = 0;
  if (ended_) return;
  if (regularFile_) {
    SeekKeyboardStreamToEnd();
    return;
  }
  long held = KeyboardStreamReadable();
  uint8_t discarded[DiscardBlock];
  for (size_t left = held > 0 ? size_t(held) : 0; left > 0;) {
    long n = ReadKeyboardStream(discarded, std::min(left, sizeof discarded));
    if (n <= 0) {
      ended_ = true;
      failure_ = int(-n);
      return;
    }
    left -= size_t(n);
  }
}

void TypeAhead::GiveBack() {
  // With 100 bytes read and 30 taken, the position moves back 70; emptying the block then makes a
  // second call harmless.
  if (regularFile_ && blockAt_ < blockEnd_) SeekKeyboardStreamBack(blockEnd_ - blockAt_);
  blockAt_ = blockEnd_ = 0;
}

}  // namespace hosted
