#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/keypairs.h"
#include "tests/fixtures.h"

namespace {

const std::string KeyDrain = e2e::Program("keydrain");
using e2e::KeyPairs;
using e2e::PairsRead;

// Ten keys typed ahead, F1 among them, and a line begun without Enter.
const std::string TypedAhead = "\x1bOP" "abc" "\x1b[A" "x\r" "pq";

TEST(KeyDrainTest, TypedAheadKeysAreGoneAndALaterKeyStaysForTheNextProgram) {
  fixtures::TempFolder folder("keydrain-e2e");
  const std::string typed = folder.Path() + "/typed", typedLater = folder.Path() + "/later";
  e2e::Terminal terminal("/bin/sh", {"-c", "read go; " + e2e::UntilThere(typed) + "; " + KeyDrain + "; echo DRAINED; " +
                                               e2e::UntilThere(typedLater) + "; exec " + KeyPairs});
  std::string before = terminal.Settings();
  terminal.Send("go\r" + TypedAhead);
  // The echo shows that the terminal has queued every key; KEYDRAIN starts after.
  ASSERT_TRUE(terminal.WaitFor("pq"));
  fixtures::WriteFile(typed, "");
  ASSERT_TRUE(terminal.WaitFor("DRAINED"));
  terminal.Send("z");  // after KEYDRAIN, before the next program has started
  ASSERT_TRUE(terminal.WaitFor("DRAINED\r\nz"));
  fixtures::WriteFile(typedLater, "");
  ASSERT_EQ(terminal.Wait(), 0) << terminal.Screen();
  std::vector<std::string> pairs = PairsRead(terminal.Screen());
  ASSERT_EQ(pairs.size(), 1u) << terminal.Screen();
  EXPECT_EQ(pairs[0], "122 0");  // z, not F1 or any other key typed ahead
  EXPECT_EQ(terminal.Settings(), before);
}

TEST(KeyDrainTest, LeavesTheTerminalAsItFoundItAndWritesNothing) {
  e2e::Terminal::Options options;
  options.outputToPipe = true;
  e2e::Terminal terminal("/bin/sh", {"-c", "read go; " + KeyDrain + " ignored /x; echo \"rc=$?\" >&2; read done"},
                         options);
  std::string before = terminal.Settings();
  terminal.Send("go\r" + TypedAhead);
  ASSERT_TRUE(terminal.WaitFor("rc=0"));
  EXPECT_EQ(terminal.Settings(), before);  // while the shell waits, in its own mode
  terminal.Send("\r");
  EXPECT_EQ(terminal.Wait(), 0);
  EXPECT_EQ(terminal.Output(), "");
}

// At once: a pipe stays open after its keys, and KEYDRAIN ends all the same.
TEST(KeyDrainTest, WithoutATerminalEndsAtOnceAndSilently) {
  fixtures::TempFolder folder("keydrain-e2e");
  const struct {
    std::string input;
    std::string path;
    bool closed;
  } cases[] = {{"", "", false}, {"keys from a pipe\r\n", "", false}, {"", folder.Path(), false}, {"", "", true}};
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.input = c.input;
    options.holdInputOpen = c.path.empty() && !c.closed;
    options.inputPath = c.path;  // a folder, which cannot be read
    options.closeInput = c.closed;
    e2e::Result result = e2e::Run(KeyDrain, {"/?"}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
}

// Keys that come without end end a drain all the same: the keys waiting are
// those there when it began. The pipe is full before it starts.
TEST(KeyDrainTest, EndlessInputEndsTheDrain) {
  fixtures::TempFolder folder("keydrain-e2e");
  const std::string full = folder.Path() + "/full";
  e2e::Result result = e2e::Run("/bin/sh", {"-c", e2e::EndlessKeys(full) + " | { " + e2e::UntilThere(full) + "; " +
                                                     e2e::ShellCommand(KeyDrain) + "; }"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

const std::string PrymCommand = e2e::ShellCommand(e2e::Program("prym"));
const std::string KeyDrainCommand = e2e::ShellCommand(KeyDrain);

// What came after the drain, the next program reads.
TEST(KeyDrainTest, KeysAfterTheDrainStayForTheNextProgram) {
  fixtures::TempFolder folder("keydrain-e2e");
  const std::string flag = folder.Path() + "/drained";
  const std::string typed = folder.Path() + "/typed";
  // The last key is written only once KEYDRAIN has ended, which starts once
  // the others wait in the pipe.
  e2e::Result piped = e2e::Run("/bin/sh", {"-c", "{ printf 'ab\033OP'; : >" + typed + "; " + e2e::UntilThere(flag) +
                                                     "; printf c; } | { " + e2e::UntilThere(typed) + "; " +
                                                     KeyDrainCommand + "; : >" + flag + "; " + PrymCommand + "; }"});
  EXPECT_EQ(piped.out, "C\r\n");
  EXPECT_EQ(piped.status, 0);
}

// A file is drained to its end, which KEYDRAIN moves to without reading;
// one that a program reads keys from is left where the keys it took end.
TEST(KeyDrainTest, AFileIsDrainedToItsEndAndLeftAfterTheKeysTaken) {
  fixtures::TempFolder folder("keydrain-e2e");
  const std::string file = folder.Path() + "/keys";
  std::string keys;
  while (keys.size() < 3'000'000) keys += "a line of keys typed ahead\r\n";
  fixtures::WriteFile(file, keys);
  // How fast: the benchmark's to measure (make bench).
  e2e::Result drained = e2e::Run("/bin/sh", {"-c", "{ " + KeyDrainCommand + "; cat; } <" + file});
  EXPECT_EQ(drained.out, "");
  EXPECT_EQ(drained.status, 0);
  fixtures::WriteFile(file, "ab\033OPcd");
  e2e::Result left = e2e::Run("/bin/sh", {"-c", "{ " + PrymCommand + " /k:c; cat; } <" + file});
  EXPECT_EQ(left.out, "C\r\nd");
}

}  // namespace
