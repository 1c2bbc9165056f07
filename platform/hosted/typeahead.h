#pragma once
// The type-ahead of a keyboard that a byte stream stands for on a real host:
// the terminal, or the standard input without one.
//
// What is waiting is what the stream held when a poll last looked: a
// program that reads on while keys are waiting, as KEYDRAIN does, ends once
// those are taken, however fast more come (yes | keydrain). A regular file
// is read in blocks, and what was read ahead of the keystrokes goes back to
// it at every end of the program; any other stream is read a byte at a
// time, since what follows a keystroke must stay in it for the next program.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hosted {

class TypeAhead {
 public:
  void Open(bool regularFile) { regularFile_ = regularFile; }

  // A byte of what the last look found, never waiting; false when none of
  // those is left.
  bool TakeWaiting(uint8_t& byte);
  // What the last look found that is at hand, read ahead from a file, but
  // for the last byte, which TakeWaiting takes so that a drain ends: a
  // reader takes these one by one without further checks, by the million
  // where a file is the keyboard.
  const uint8_t* AtHand(size_t& count) const {
    count = waiting_ > 1 && blockEnd_ - blockAt_ > 0 ? std::min(waiting_ - 1, blockEnd_ - blockAt_) : 0;
    return block_ + blockAt_;
  }
  uint8_t TakeAtHand() {
    --waiting_;
    return block_[blockAt_++];
  }
  // Looks at the stream again once the last look's bytes are taken: false
  // the first time after they were (so a drain ends), else whether the
  // stream holds a byte, its end or a failure.
  bool LookAgain();
  // The next byte of the stream, beyond what was waiting; the caller has
  // made sure that one has come or that the stream is a file.
  bool Take(uint8_t& byte);

  bool Ended() const { return ended_; }
  int Failure() const { return failure_; }  // the host's error number, 0 for none

  // Throws away what the stream holds now, never waiting: read in blocks of
  // at most DiscardBlock bytes, never more than it holds, or for a regular
  // file a move to its end. The next look finds nothing (so that a drain
  // ends), and one after it what came since.
  void Discard();
  static constexpr size_t DiscardBlock = 32768;

  // Puts the bytes read ahead of the keystrokes back into a regular file;
  // async-signal-safe, for every end of the program.
  void GiveBack();

 private:
  bool Read(uint8_t& byte);

  bool regularFile_ = false;
  bool ended_ = false;
  int failure_ = 0;
  size_t waiting_ = 0;       // bytes of the last look still to take
  bool justTaken_ = false;   // the last look's bytes have all been taken
  uint8_t block_[4096] = {};
  size_t blockAt_ = 0;
  size_t blockEnd_ = 0;
};

// The backend's, on the stream the keyboard stands on: the bytes a read
// takes without waiting (at its end or after a failure 1, so that the read
// tells), or a negative host error number; a read of up to n bytes (the
// count, 0 at the end, or a negative host error number); and moving a
// regular file's position back by n bytes, or to its end.
long KeyboardStreamReadable();
long ReadKeyboardStream(uint8_t* into, size_t n);
void SeekKeyboardStreamBack(size_t n);
void SeekKeyboardStreamToEnd();

}  // namespace hosted
