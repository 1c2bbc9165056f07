#include "platform/hosted/typeahead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The stream behind the keyboard, as a test lays it out: its bytes, how many
// of them a look finds readable (an endless stream keeps finding more), and
// what its reads and seeks did.
struct Stream {
  std::string bytes;
  size_t at = 0;
  bool endless = false;  // always as many bytes again as were there
  long readError = 0;
  long lookError = 0;
  int reads = 0;
  size_t seekedBack = 0;
};
Stream stream;

}  // namespace

namespace hosted {

long KeyboardStreamReadable() {
  if (stream.lookError != 0) return -stream.lookError;
  size_t left = stream.bytes.size() - stream.at;
  return stream.endless || left > 0 ? long(stream.endless ? 64 : left) : 1;
}

long ReadKeyboardStream(uint8_t* into, size_t n) {
  ++stream.reads;
  if (stream.readError != 0) return -stream.readError;
  if (stream.endless) stream.bytes.append(n, 'y');
  size_t take = std::min(n, stream.bytes.size() - stream.at);
  stream.bytes.copy(reinterpret_cast<char*>(into), take, stream.at);
  stream.at += take;
  return long(take);
}

void SeekKeyboardStreamBack(size_t n) {
  stream.seekedBack += n;
  stream.at -= n;
}

void SeekKeyboardStreamToEnd() { stream.at = stream.bytes.size(); }

}  // namespace hosted

namespace {

// What a drain takes: every byte that is waiting, looking again when none
// is, until a look finds nothing.
std::string Drain(hosted::TypeAhead& typeAhead) {
  std::string taken;
  for (uint8_t byte;;) {
    if (typeAhead.TakeWaiting(byte)) {
      taken += char(byte);
    } else if (!typeAhead.LookAgain()) {
      return taken;
    }
  }
}

class TypeAheadTest : public ::testing::Test {
 protected:
  void SetUp() override { stream = Stream{}; }
};

TEST_F(TypeAheadTest, ADrainTakesWhatWasWaitingHoweverFastMoreComes) {
  stream.endless = true;
  hosted::TypeAhead typeAhead;
  typeAhead.Open(false);
  EXPECT_EQ(Drain(typeAhead), std::string(64, 'y'));
  EXPECT_EQ(stream.reads, 64);  // a pipe byte by byte: what follows stays in it
  EXPECT_EQ(Drain(typeAhead), std::string(64, 'y'));  // the next drain, the next look
  EXPECT_FALSE(typeAhead.Ended());
}

TEST_F(TypeAheadTest, AFileIsReadInBlocksAndGetsBackWhatWasReadAhead) {
  stream.bytes = std::string(10000, 'k');
  hosted::TypeAhead typeAhead;
  typeAhead.Open(true);
  ASSERT_TRUE(typeAhead.LookAgain());
  uint8_t byte;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(typeAhead.TakeWaiting(byte));
  size_t atHand;
  typeAhead.AtHand(atHand);
  EXPECT_EQ(atHand, 4093u);
  typeAhead.GiveBack();
  EXPECT_EQ(stream.at, 3u);  // where the next program reads on

  stream = Stream{};
  stream.bytes = std::string(10000, 'k');
  typeAhead = hosted::TypeAhead{};
  typeAhead.Open(true);
  EXPECT_EQ(Drain(typeAhead).size(), 10000u);
  EXPECT_EQ(stream.reads, 3);
  EXPECT_TRUE(typeAhead.LookAgain());  // at the file's end, where a read tells
  EXPECT_FALSE(typeAhead.TakeWaiting(byte));
  EXPECT_TRUE(typeAhead.Ended());
  EXPECT_EQ(typeAhead.Failure(), 0);
}

TEST_F(TypeAheadTest, AFailedLookOrReadEndsTheStreamWithItsError) {
  const struct {
    long lookError, readError;
  } cases[] = {{EBADF, 0}, {0, EISDIR}};
  for (const auto& c : cases) {
    stream = Stream{};
    stream.bytes = "ab";
    stream.lookError = c.lookError;
    stream.readError = c.readError;
    hosted::TypeAhead typeAhead;
    typeAhead.Open(false);
    EXPECT_EQ(Drain(typeAhead), "");
    EXPECT_TRUE(typeAhead.Ended());
    EXPECT_EQ(typeAhead.Failure(), c.lookError + c.readError);
  }
}

}  // namespace

namespace {

// KEYDRAIN's way: what a stream holds goes in blocks, never past it, and a
// key that comes after stays; a file is left at its end unread.
TEST_F(TypeAheadTest, ADiscardReadsWhatIsHeldInBlocksAndLeavesWhatComesLater) {
  stream.bytes = std::string(60000, 'y');
  hosted::TypeAhead typeAhead;
  typeAhead.Open(false);
  typeAhead.Discard();
  EXPECT_EQ(stream.reads, 2);  // 32768 bytes, then the rest
  EXPECT_EQ(stream.at, 60000u);
  EXPECT_FALSE(typeAhead.LookAgain());  // so that a drain ends
  stream.bytes += "z";
  EXPECT_EQ(Drain(typeAhead), "z");

  stream = Stream{};
  stream.bytes = std::string(100000, 'k');
  typeAhead = hosted::TypeAhead{};
  typeAhead.Open(true);
  ASSERT_TRUE(typeAhead.LookAgain());
  uint8_t byte;
  ASSERT_TRUE(typeAhead.TakeWaiting(byte));  // a block read ahead, then thrown away too
  typeAhead.Discard();
  EXPECT_EQ(stream.reads, 1);
  EXPECT_EQ(stream.at, 100000u);
  typeAhead.GiveBack();
  EXPECT_EQ(stream.seekedBack, 0u);
  EXPECT_EQ(Drain(typeAhead), "");
}

}  // namespace
