/*
 * Runs the help, key list and version reports on the simulated machine and checks their exit
 * status and text. The reports write through Output, which SetUp binds to handle 1, while clearing
 * the screen and erasing a pause show up in the console log. Keys are queued before a run, because
 * the key list stops at its pauses to read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dossupport/dosutil.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"
#include "prym/reports.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

namespace {

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    StartDosUtility(DosUtilityStart::Full);
    // Output stays bound to this buffer after SetUp returns, so a plain local array would leave it
    // pointing at dead storage.
    static char buffer[4096];
    Output.BindToHandle(1, buffer);
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(ReportsTest, HelpClearsTheScreenAndWritesTwentyFourLines) {
  EXPECT_EQ(sim::Run(ShowHelp), 0);
  std::string out = sim::HandleOutput(1);
  EXPECT_EQ(out, helptexts::Prym);
  EXPECT_EQ(sim::ConsoleLog(), "<CLS>");
}

TEST_F(ReportsTest, KeyListPagesThroughTheTable) {
  // Only the queued keys can come: the first three are there at the first pause, and z arrives
  // during the second.
  sim::SetKeyboardCanDeliver(false);
  sim::PushKey('x');
  sim::PushKey(0, 59);
  sim::PushKey('y');                 // three keys at the first pause turn one page
  sim::PushKeyAfterPolls(5, 'z');    // pressed while the second pause waits
  EXPECT_EQ(sim::Run(ShowKeyList), 0);
  EXPECT_EQ(sim::KeysWaiting(), 0);
  EXPECT_FALSE(bios::KeyboardCanDeliver()) << "the second pause did not wait for its key";

  const std::string heading = "     Name Code     Name Code     Name Code     Name Code";
  std::string out = sim::HandleOutput(1);
  std::vector<std::string> lines = fixtures::Lines(out);
  // The 230 entries stand four to a line: 57 full lines and one with the last two. They split into
  // pages of 21, 21 and 16 entry lines, each under its own heading.
  ASSERT_EQ(lines.size(), 1u + 3 + 58 + 1);  // banner, headings, entry lines, the empty rest
  EXPECT_EQ(lines[0], Banner);
  EXPECT_EQ(lines[1], heading);
  EXPECT_EQ(lines[2], "       NUL   0     CTRLA  30     CTRLB  48     CTRLC  46");
  // Four entries of 14 characters each, ten for the right-aligned name and four for the code.
  EXPECT_EQ(lines[2].size(), 56u);
  EXPECT_EQ(lines[22], "         P   0         Q   0         R   0         S   0");  // rows 81-84
  EXPECT_EQ(lines[23], "-More-" + heading);
  EXPECT_EQ(lines[24], "         T   0         U   0         V   0         W   0");  // row 85 on
  EXPECT_EQ(lines[44], "   CTRLF10 103     ALTF1 104     ALTF2 105     ALTF3 106");  // rows 165-168
  EXPECT_EQ(lines[45], "-More-" + heading);
  EXPECT_EQ(lines[46], "     ALTF4 107     ALTF5 108     ALTF6 109     ALTF7 110");  // row 169 on
  EXPECT_EQ(lines[61], "  CTRLPGUP 132   CTRLINS  82");  // rows 229 and 230 only
  EXPECT_EQ(lines[62], "");
  EXPECT_EQ(Count(out, "-More-"), 2);
  EXPECT_EQ(Count(out, heading), 3);

  // Each pause is taken off the screen once a key is pressed.
  EXPECT_EQ(sim::ConsoleLog(), "<CLS>\r<CLREOL>\r<CLREOL>");
}

TEST_F(ReportsTest, KeyListGoesOnWhenNoKeyCanEverCome) {
  sim::SetKeyboardCanDeliver(false);
  EXPECT_EQ(sim::Run(ShowKeyList), 0);
  EXPECT_EQ(Count(sim::HandleOutput(1), "-More-"), 2);
}

struct VersionCase {
  const char* banner;
  const char* output;
  int exitCode;
};

// ReportsTest brings the fixture and its SetUp; the parameter interface is added here so that the
// plain tests above need no parameter.
class VersionTest : public ReportsTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTest, WritesTheVersionWord) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(sim::Run([&] { ShowVersion(c.banner); }), c.exitCode) << c.banner;
  EXPECT_EQ(sim::HandleOutput(1), c.output) << c.banner;
}

// The version word is the name in capitals followed by the next word without its dots, so Prym
// 0.03 gives PRYM003. Extra blanks are skipped and beta is left out; a banner of one word has that
// word twice. PRYM1234, eight characters long, passes, while the nine of PRYMV1234 are still
// written but followed by Version? and status 1.
INSTANTIATE_TEST_SUITE_P(
    Banners, VersionTest,
    ::testing::Values(VersionCase{Banner.data(), "PRYM003\r\n", 0}, VersionCase{"Prym 0.03", "PRYM003\r\n", 0},
                      VersionCase{"Prym   1.2 beta", "PRYM12\r\n", 0},
                      VersionCase{"Prym v1.2.3.4", "PRYMV1234\r\nVersion?\r\n", 1},
                      VersionCase{"Prym 1.2.3.4", "PRYM1234\r\n", 0},
                      VersionCase{"Prym", "PRYMPRYM\r\n", 0}));

TEST_F(ReportsTest, VersionOfTheProgramsOwnBanner) {
  EXPECT_EQ(sim::Run([] { ShowVersion(); }), 0);
  EXPECT_EQ(sim::HandleOutput(1), "PRYM003\r\n");
  EXPECT_EQ(sim::ConsoleLog(), "");  // no clearing for the version word
}

}  // namespace
