/*
 * Reads and edits the environment of the root command processor in simulated memory. The helpers
 * lay out a chain of PSPs and their environment blocks; FindMasterPsp follows the parent links
 * from the program's own PSP to one that is its own parent, and EnvCommand works on that PSP's
 * block. An entry with an equals sign sets or deletes a variable, one without it shows a value,
 * and an empty one lists the block. Tests then compare raw bytes, result codes and the text on
 * handle 1. The simulation must be reset and the chain laid before any of this.
 */
#include <gtest/gtest.h>

#include <string>

#include "dossupport/masterenv.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"

namespace {

using namespace std::string_literals;

constexpr uint16_t OwnPsp = 0x1000;
constexpr uint16_t RootPsp = 0x0060;
// The block's size is kept in the paragraph below it, 007Fh, which has to stay clear of the root
// PSP at 0060h to 006Fh.
constexpr uint16_t RootEnv = 0x0080;
constexpr uint16_t OwnEnv = 0x1100;

// In a PSP the word at 16h is the parent's segment and the word at 2Ch the environment's.
void LayPsp(uint16_t psp, uint16_t parent, uint16_t environment) {
  sim::PokeWord(psp, 0x16, parent);
  sim::PokeWord(psp, 0x2C, environment);
}

// A block of the given size: the strings first, then free bytes that are
// not zero, so that nothing can lean on them being cleared.
void LayBlock(uint16_t environment, uint16_t paragraphs, const std::string& strings) {
  // DOS keeps a memory block's header one paragraph below the block, with the size in paragraphs
  // at offset 3.
  sim::PokeWord(uint16_t(environment - 1), 3, paragraphs);
  std::string bytes(size_t(paragraphs) * 16, '#');
  // The strings must not exceed paragraphs * 16 bytes, or replace would lengthen the data and the
  // poke would run past the block.
  bytes.replace(0, strings.size(), strings);
  sim::PokeBytes(environment, 0, bytes);
}

// The usual chain: the program, whose parent is the root command processor.
void LayChain(uint16_t rootParagraphs, const std::string& rootStrings) {
  sim::SetOwnPsp(OwnPsp);
  LayPsp(OwnPsp, RootPsp, OwnEnv);
  // A recognisable string in the program's own block lets a test see that edits went to the root's
  // block instead.
  LayBlock(OwnEnv, 2, "OWN=1\0\0"s);
  // The root is its own parent, which is what ends the walk.
  LayPsp(RootPsp, RootPsp, RootEnv);
  LayBlock(RootEnv, rootParagraphs, rootStrings);
}

std::string Bytes(uint16_t segment, size_t count) { return sim::PeekBytes(segment, 0, count); }

class MasterEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    static char buffer[1024];
    Output.BindToHandle(1, buffer);
  }
};

struct EntryCase {
  const char* title;
  uint16_t paragraphs;
  // A std::string, because the block contains zero bytes that would end a C string early.
  std::string block;
  std::string entry;
  bool done;
  int16_t code;
  std::string after;  // the block's first bytes afterwards
};

// GoogleTest calls this to print a parameter; the title is readable where the block's raw bytes
// are not.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.title; }

class EnvEntryTest : public MasterEnvTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EnvEntryTest, LeavesTheBlockAsExpected) {
  const EntryCase& c = GetParam();
  LayChain(c.paragraphs, c.block);
  // No row expects -1, so success also has to write its code of 0.
  int16_t code = -1;
  EXPECT_EQ(EnvCommand(Text(c.entry), FindMasterPsp(), false, code), c.done);
  EXPECT_EQ(code, c.code);
  // Compares just as many bytes as the row lists. A row that ends in "##" therefore also checks
  // that the block's last bytes were left alone.
  EXPECT_EQ(Bytes(RootEnv, c.after.size()), c.after);
  EXPECT_EQ(Bytes(OwnEnv, 7), "OWN=1\0\0"s);
}

// Longer than the 255 characters a Text holds, so it cannot be handled as one piece.
const std::string Long300 = "LONG=" + std::string(300, 'x') + "\0B=1\0\0"s;
// With "A=" in front this makes an entry of exactly 255 characters.
const std::string Value253(253, 'v');

// Strings, their zero bytes and the end marker may fill all but the last two bytes. In 16 bytes,
// A=1 takes 4, KEY=ABCD takes 9 and the marker 1, which makes 14 and fits; one character more
// gives code 4. RESERVE is dropped already at such an exact fit: 14 + 15 + 1 is 30 of 32. The old
// value goes before the room is tested, so a code 4 can leave the variable deleted.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvEntryTest,
    ::testing::Values(
        EntryCase{"append", 4, "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0"s, "KEY=ESC", true, 0,
                  "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0KEY=ESC\0\0"s},
        EntryCase{"replace moves last", 4, "A=1\0KEY=X\0B=2\0\0"s, "KEY=Y", true, 0, "A=1\0B=2\0KEY=Y\0\0"s},
        EntryCase{"name upper-cased, value kept", 4, "\0"s, "key=a", true, 0, "KEY=a\0\0"s},
        EntryCase{"blanks around the entry dropped", 4, "\0"s, "  KEY=A B  ", true, 0, "KEY=A B\0\0"s},
        EntryCase{"delete", 4, "A=1\0KEY=X\0B=2\0\0"s, "KEY=", true, 0, "A=1\0B=2\0\0"s},
        EntryCase{"delete absent", 4, "A=1\0\0"s, "KEY=", true, 0, "A=1\0\0"s},
        EntryCase{"nothing before =", 4, "A=1\0\0"s, "=X", false, 1, "A=1\0\0"s},
        EntryCase{"blank in name", 4, "A=1\0\0"s, "MY KEY=A", false, 2, "A=1\0\0"s},
        EntryCase{"byte 80h in name", 4, "A=1\0\0"s, "K\x80=A", false, 2, "A=1\0\0"s},
        EntryCase{"byte 7Fh in name", 4, "A=1\0\0"s, "K\x7f=A", false, 2, "A=1\0\0"s},
        EntryCase{"name of 21h and 7Eh", 4, "\0"s, "!~=A", true, 0, "!~=A\0\0"s},
        EntryCase{"= in value", 4, "A=1\0\0"s, "A=B=C", false, 3, "A=1\0\0"s},
        EntryCase{"lower-case stored name not found", 4, "path=c:\0\0"s, "PATH=D", true, 0,
                  "path=c:\0PATH=D\0\0"s},
        EntryCase{"stored empty value counts as present", 4, "KEY=\0A=1\0\0"s, "KEY=X", true, 0,
                  "A=1\0KEY=X\0\0"s},
        EntryCase{"exact fit leaves the last two bytes", 1, "A=1\0\0"s, "KEY=ABCD", true, 0,
                  "A=1\0KEY=ABCD\0\0##"s},
        EntryCase{"one byte too many", 1, "A=1\0\0"s, "KEY=ABCDE", false, 4, "A=1\0\0"s},
        EntryCase{"exact fit gives up RESERVE", 2, "RESERVE=12345\0\0"s, "KEY=123456789A", true, 0,
                  "KEY=123456789A\0\0"s},
        EntryCase{"RESERVE of 20 makes room", 3, "A=1\0RESERVE=123456789012\0\0"s,
                  "KEY=" + std::string(24, 'k'), true, 0, "A=1\0KEY="s + std::string(24, 'k') + "\0\0"s},
        EntryCase{"RESERVE not enough: old and RESERVE gone", 2, "KEY=OLD\0RESERVE=1\0\0"s,
                  "KEY=" + std::string(30, 'n'), false, 4, "\0"s},
        EntryCase{"full block refuses a value", 1, "A=CDEFGHIJKLMN\0\0"s, "B=1", false, 4,
                  "A=CDEFGHIJKLMN\0\0"s},
        EntryCase{"full block still deletes", 1, "A=CDEFGHIJKLMN\0\0"s, "A=", true, 0, "\0"s},
        EntryCase{"253-character value keeps both zero bytes", 32, "\0"s, "A=" + Value253, true, 0,
                  "A=" + Value253 + "\0\0"s},
        EntryCase{"string over 255 replaced whole", 32, Long300, "LONG=1", true, 0, "B=1\0LONG=1\0\0"s},
        EntryCase{"unterminated last string deleted", 1, "A=1\0KEY=XXXXXXXX"s, "KEY=", true, 0,
                  "A=1\0\0"s}),
    [](const ::testing::TestParamInfo<EntryCase>& test) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ, so two titles must not become equal here. The cast keeps a negative char away from
      // isalnum.
      std::string name;
      for (const char* p = test.param.title; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
      return name;
    });

TEST_F(MasterEnvTest, FreeSpaceCountsToTheEndMarkerAndShrinksByTheEntry) {
  LayChain(4, "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0"s);
  // 64 bytes, end marker at 36: 64 - 36 - 1.
  EXPECT_EQ(EnvFreeSpace(RootPsp), 27);
  int16_t code = 0;
  ASSERT_TRUE(PutEnvEntry(RootPsp, Text("KEY=ESC"), code));
  // KEY=ESC is 7 characters and its zero byte the eighth.
  EXPECT_EQ(EnvFreeSpace(RootPsp), 27 - 8);
}

TEST_F(MasterEnvTest, FreeSpaceIsZeroWhenTheMarkerIsInEitherOfTheLastTwoBytes) {
  // The marker is the sixteenth byte, then the fifteenth, then missing altogether. The plain sum
  // 16 - 16 - 1 would be negative, so the result is held at 0.
  for (const std::string& strings : {"A=CDEFGHIJKLMN\0\0"s, "A=CDEFGHIJKLM\0\0#"s, "A=CDEFGHIJKLMNOP"s}) {
    sim::Reset();
    LayChain(1, strings);
    EXPECT_EQ(EnvFreeSpace(RootPsp), 0) << strings;
  }
}

TEST_F(MasterEnvTest, AHugeBlockIsHandledAs32768Bytes) {
  LayChain(1, "A=1\0\0"s);
  sim::PokeWord(RootEnv - 1, 3, 0x1000);  // 65536 bytes would wrap a 16-bit size to 0
  EXPECT_EQ(EnvBlockSize(RootPsp), 32768);
  EXPECT_EQ(EnvFreeSpace(RootPsp), 32768 - 5 - 1);
}

TEST_F(MasterEnvTest, LookupBracketsTheMatchingStringAndUpperCasesTheName) {
  LayChain(4, "A=1\0KEY=Esc\0\0"s);
  EXPECT_EQ(GetEnvValue(RootPsp, Text("key")), "Esc");
  // Positions count from 1: "A=1" and its zero byte fill 1 to 4, so KEY=Esc starts at 5 and its
  // zero byte is 12.
  EXPECT_EQ(CurrentEnvScan.EnvStart, 5);
  EXPECT_EQ(CurrentEnvScan.EnvPos, 12);
  EXPECT_EQ(CurrentEnvScan.EnvSize, 64);
  // The start of a stored name is no match; like a missing name it gives an empty value.
  EXPECT_EQ(GetEnvValue(RootPsp, Text("KE")), "");
  EXPECT_EQ(GetEnvValue(RootPsp, Text("MISSING")), "");
}

TEST_F(MasterEnvTest, ALongStringReadsCutTo255AndTheScanGoesOnAfterIt) {
  LayChain(32, Long300);
  StartEnvScan(RootPsp);
  EXPECT_EQ(NextEnvString().Length(), 255);
  // The part of the long string that was cut off must be skipped, or it would turn up here as a
  // string of its own.
  EXPECT_EQ(NextEnvString(), "B=1");
  EXPECT_TRUE(NextEnvString().Empty());
  // The cut string keeps 255 characters, of which "LONG=" takes 5.
  EXPECT_EQ(GetEnvValue(RootPsp, Text("LONG")), std::string(250, 'x'));
}

TEST_F(MasterEnvTest, CommandShowsTheListOrOneValueAndKeepsTheCode) {
  LayChain(4, "A=1\0key=lower\0B=two words\0\0"s);
  int16_t code = 7;
  EXPECT_TRUE(EnvCommand(Text("  "), RootPsp, true, code));
  EXPECT_TRUE(EnvCommand(Text(" b "), RootPsp, true, code));
  // Prints an empty line: the name is searched as KEY, and the stored name is in lower case. The
  // next call prints nothing because its third argument is false.
  EXPECT_TRUE(EnvCommand(Text("key"), RootPsp, true, code));
  EXPECT_TRUE(EnvCommand(Text("A"), RootPsp, false, code));
  EXPECT_EQ(code, 7);
  Output.Flush();
  EXPECT_EQ(sim::HandleOutput(1), "A=1\r\nkey=lower\r\nB=two words\r\ntwo words\r\n\r\n");
}

TEST_F(MasterEnvTest, TheVariableLandsInTheRootPastASecondaryShell) {
  constexpr uint16_t ShellPsp = 0x2000, ShellEnv = 0x2100;
  LayChain(4, "\0"s);
  // The program's parent is now the secondary shell, which is not its own parent, so the walk has
  // to go on to the root.
  LayPsp(OwnPsp, ShellPsp, OwnEnv);
  LayPsp(ShellPsp, RootPsp, ShellEnv);
  LayBlock(ShellEnv, 4, "\0"s);
  ASSERT_EQ(FindMasterPsp(), RootPsp);
  int16_t code = 0;
  EXPECT_TRUE(EnvCommand(Text("KEY=X"), FindMasterPsp(), true, code));
  EXPECT_EQ(Bytes(RootEnv, 7), "KEY=X\0\0"s);
  EXPECT_EQ(Bytes(ShellEnv, 1), "\0"s);
}

TEST_F(MasterEnvTest, AProgramThatIsItsOwnParentIsTheRoot) {
  sim::SetOwnPsp(OwnPsp);
  LayPsp(OwnPsp, OwnPsp, OwnEnv);
  EXPECT_EQ(FindMasterPsp(), OwnPsp);
}

TEST_F(MasterEnvTest, AChainThatLoopsEndsWithNoBlock) {
  constexpr uint16_t A = 0x2000, B = 0x3000;
  LayChain(4, "\0"s);
  // The links run from the program to A, to B and back to A, so no PSP is its own parent and the
  // walk must give up. Both carry the root's environment, so stopping at either would show up as a
  // changed block.
  LayPsp(OwnPsp, A, OwnEnv);
  LayPsp(A, B, RootEnv);
  LayPsp(B, A, RootEnv);
  EXPECT_EQ(FindMasterPsp(), 0);
  int16_t code = 0;
  EXPECT_FALSE(EnvCommand(Text("KEY=X"), FindMasterPsp(), true, code));
  EXPECT_EQ(code, EnvFull);
  EXPECT_EQ(Bytes(RootEnv, 1), "\0"s);
}

TEST_F(MasterEnvTest, AnEnvironmentSegmentOfZeroIsNeverRead) {
  LayChain(4, "A=1\0\0"s);
  LayPsp(RootPsp, RootPsp, 0);
  // What segment 0 and the paragraph below it would show if they were read.
  LayBlock(0, 4, "A=1\0\0"s);
  EXPECT_EQ(EnvBlockSize(RootPsp), 0);
  int16_t code = 0;
  // Without a block, listing, showing and deleting still succeed; setting a value is what fails.
  // The one line printed is the empty value of A.
  EXPECT_TRUE(EnvCommand(Text(""), RootPsp, true, code));
  EXPECT_TRUE(EnvCommand(Text("A"), RootPsp, true, code));
  EXPECT_TRUE(EnvCommand(Text("A="), RootPsp, true, code));
  EXPECT_FALSE(EnvCommand(Text("B=1"), RootPsp, true, code));
  EXPECT_EQ(code, EnvFull);
  Output.Flush();
  EXPECT_EQ(sim::HandleOutput(1), "\r\n");
  EXPECT_EQ(Bytes(0, 5), "A=1\0\0"s);
}

TEST_F(MasterEnvTest, EveryCodeHasItsText) {
  EXPECT_STREQ(EnvResultText(EnvSyntaxError), "Environment string syntax error");
  EXPECT_STREQ(EnvResultText(EnvBadName), "Illegal chars in environment name");
  EXPECT_STREQ(EnvResultText(EnvBadValue), "Illegal chars in environment value");
  EXPECT_STREQ(EnvResultText(EnvFull), "Environment full");
  // Codes outside the four known ones, 0 included, get the fallback text.
  EXPECT_STREQ(EnvResultText(0), "Undefined environment error");
  EXPECT_STREQ(EnvResultText(5), "Undefined environment error");
}

}  // namespace
