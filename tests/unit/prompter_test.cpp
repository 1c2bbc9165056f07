#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dossupport/cursor.h"
#include "dossupport/dosutil.h"
#include "dossupport/tickhook.h"
#include "platform/bios.h"
#include "platform/dosservices.h"
#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "prym/prompter.h"
#include "tests/helptexts.h"

namespace {

using namespace std::string_literals;

constexpr uint16_t OwnPsp = 0x1000;
constexpr uint16_t OwnEnv = 0x1100;
constexpr uint16_t RootPsp = 0x0060;
constexpr uint16_t RootEnv = 0x0080;

class PrompterTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // A fresh machine whose clock runs on while PRYM polls, so that a wait
  // for the timeout ends whatever else it does.
  static void Reset() {
    sim::Reset();
    sim::LetTimePassWhilePolling(true);
  }

  // PRYM's start-up and run with these arguments; the exit status.
  int RunPrym(const std::vector<std::string>& args) {
    arguments_ = {"prym"};
    arguments_.insert(arguments_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& a : arguments_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    return sim::Run([this] {
      StartProgram(int(arguments_.size()), argv_.data());
      InstallTickHook();
      StartDosUtility(DosUtilityStart::Full);
      StartCursorStack();
      RunPrompter();
    });
  }

  // The program, whose parent is the root command processor with a block
  // of the given size in paragraphs.
  static void LayMasterEnvironment(uint16_t paragraphs, const std::string& strings) {
    sim::SetOwnPsp(OwnPsp);
    sim::PokeWord(OwnPsp, 0x16, RootPsp);
    sim::PokeWord(OwnPsp, 0x2C, OwnEnv);
    sim::PokeWord(uint16_t(OwnEnv - 1), 3, 1);
    sim::PokeBytes(OwnEnv, 0, "OWN=1\0\0"s);
    sim::PokeWord(RootPsp, 0x16, RootPsp);
    sim::PokeWord(RootPsp, 0x2C, RootEnv);
    sim::PokeWord(uint16_t(RootEnv - 1), 3, paragraphs);
    std::string bytes(size_t(paragraphs) * 16, '#');
    bytes.replace(0, strings.size(), strings);
    sim::PokeBytes(RootEnv, 0, bytes);
  }

  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
};

// The deadline is a whole second: the hundredths of the start round it. The
// simulated clock counts in ticks, so 49 reads as 43 and 55 as 54.
TEST_F(PrompterTest, TheDeadlineRoundsTheStartToTheNearestSecond) {
  const struct {
    uint8_t hundredths;
    uint8_t endSecond;
  } cases[] = {{0, 5}, {49, 5}, {55, 6}, {99, 6}};
  for (const auto& c : cases) {
    Reset();
    sim::SetClock({1995, 7, 25}, {12, 0, 0, c.hundredths});
    EXPECT_EQ(RunPrym({"/t:late,5"}), 6);
    EXPECT_EQ(sim::HandleOutput(1), "LATE\r\n");
    dos::Time end = dos::GetTime();
    EXPECT_EQ(end.second, c.endSecond) << int(c.hundredths);
    EXPECT_LT(end.hundredths, 11) << int(c.hundredths);  // within the two ticks of one turn of the wait
    EXPECT_EQ(CursorStackTop(), 0);  // the hidden cursor is back
  }
}

TEST_F(PrompterTest, IgnoredKeysDoNotMoveTheDeadline) {
  sim::SetClock({1995, 7, 25}, {12, 0, 0, 0});
  sim::PushKeyAfterPolls(30, 'b');
  sim::PushKeyAfterPolls(30, 27);
  sim::PushKeyAfterPolls(20, 'c');
  EXPECT_EQ(RunPrym({"/k:A", "/t:late,5"}), 6);
  EXPECT_EQ(sim::HandleOutput(1), "LATE\r\n");
  EXPECT_EQ(dos::GetTime().second, 5);
}

TEST_F(PrompterTest, TheTimeoutCrossesMidnight) {
  sim::SetClock({1995, 12, 31}, {23, 59, 59, 0});
  EXPECT_EQ(RunPrym({"/t:,2"}), 6);
  EXPECT_EQ(sim::HandleOutput(1), "\r\n");
  dos::Time end = dos::GetTime();
  EXPECT_EQ(end.hour, 0);
  EXPECT_EQ(end.second, 1);
}

// The wait gives the processor away once a tick: never twice within one
// tick, and in every turn that a tick has passed before.
TEST_F(PrompterTest, TheWaitGivesTheProcessorAwayOnceATick) {
  sim::LetTimePassWhilePolling(false);
  sim::PushKeyAfterPolls(40, 'a');
  EXPECT_EQ(RunPrym({}), 0);
  EXPECT_EQ(sim::Idle().dosIdle, 0);  // forty turns within the first tick
  EXPECT_EQ(IdleThreshold, 1);

  Reset();  // a tick passes at every poll that finds no key
  sim::PushKeyAfterPolls(40, 'b');
  sim::PushKeyAfterPolls(40, 'a');
  EXPECT_EQ(RunPrym({"/k:A"}), 0);
  EXPECT_EQ(sim::HandleOutput(1), "A\r\n");
  // 82 turns, 80 polls without a key: all but the first turn had a tick.
  EXPECT_EQ(sim::Idle().dosIdle, 81);
}

TEST_F(PrompterTest, EveryIgnoredKeyGivesItsCursorBack) {
  for (int i = 0; i < 30; ++i) sim::PushKey('b');  // more than the cursor stack holds
  sim::PushKey('a');
  bios::SetCursorShape(0x0B0C);
  EXPECT_EQ(RunPrym({"/k:A"}), 0);
  EXPECT_EQ(sim::HandleOutput(1), "A\r\n");
  EXPECT_EQ(CursorStackTop(), 0);
  EXPECT_EQ(bios::CursorShape(), 0x0B0C);
}

TEST_F(PrompterTest, AnEndedKeyboardEndsTheWaitWithTheCursorBack) {
  sim::SetKeyboardCanDeliver(false);
  sim::PushKey('b');
  EXPECT_EQ(RunPrym({"/k:A"}), 100);  // a read that failed
  EXPECT_EQ(sim::HandleOutput(1), "");
  EXPECT_EQ(sim::HandleOutput(2), "PRYM: No key can be read: the keyboard input has ended.\r\n");
  EXPECT_EQ(CursorStackTop(), 0);
}

// DOS text puts an empty line before the name on the standard output; the
// host's own text ends the prompt's line where the prompt is, on the
// console. A keyboard that has ended gets its message a line of its own.
TEST_F(PrompterTest, ThePromptsLineEndsWhereTheTextConventionsSay) {
  TextConventions hostText;
  hostText.unixLines = true;
  hostText.consoleIsScreen = false;
  const std::string ended = "PRYM: No key can be read: the keyboard input has ended.";
  const struct {
    const char* what;
    TextConventions text;
    bool keyComes;
    std::string console, out, err;
  } cases[] = {
      {"DOS text", {}, true, "Go", "\r\nA\r\n", ""},
      {"the host's text", hostText, true, "Go\n", "A\n", ""},
      {"DOS text, an ended keyboard", {}, false, "Go\r\n", "", ended + "\r\n"},
      {"the host's text, an ended keyboard", hostText, false, "Go\n", "", ended + "\n"},
  };
  for (const auto& c : cases) {
    Reset();
    sim::SetTextConventions(c.text);
    if (c.keyComes) {
      sim::PushKey('a');
    } else {
      sim::SetKeyboardCanDeliver(false);
    }
    EXPECT_EQ(RunPrym({"Go"}), c.keyComes ? 0 : 100) << c.what;
    EXPECT_EQ(sim::ConsoleLog(), c.console) << c.what;
    EXPECT_EQ(sim::HandleOutput(1), c.out) << c.what;
    EXPECT_EQ(sim::HandleOutput(2), c.err) << c.what;
  }
}

TEST_F(PrompterTest, CtrlBreakIsReadAsCtrlC) {
  sim::PushKey(0, 0);
  EXPECT_EQ(RunPrym({"/codes"}), 0);
  EXPECT_EQ(sim::HandleOutput(1), "3\r\nCTRLC\r\n");
}

TEST_F(PrompterTest, TheBreakStateFoundIsBackAfterTheRun) {
  dos::SetBreakCheck(true);
  sim::PushKey('a');
  EXPECT_EQ(RunPrym({}), 0);
  EXPECT_TRUE(dos::GetBreakCheck());
  EXPECT_FALSE(sim::ConsoleCheckBreak());  // Ctrl+Break reaches the program as a key
}

TEST_F(PrompterTest, AFailedSetIsReportedByItsCode) {
  const std::string Strings = "P=1\0KEY=OLD\0\0"s;
  const struct {
    std::vector<std::string> args;
    uint16_t paragraphs;
    std::string message;
    std::string strings;  // the block's strings afterwards
  } cases[] = {
      {{"/set:\"A B\""}, 4, "PRYM: Illegal chars in environment name", Strings},
      {{"/set:\"=\""}, 4, "PRYM: Environment string syntax error", Strings},
      {{"/set:KEY", "/k:A", "/t:\"a=b,1\""}, 4, "PRYM: Illegal chars in environment value", Strings},
      // Without KEY=OLD, 10 bytes are free, and KEY=CTRLPGUP with its zero takes 13.
      {{"/set:KEY"}, 1, "PRYM: Environment full", "P=1\0\0"s},
  };
  for (const auto& c : cases) {
    Reset();
    LayMasterEnvironment(c.paragraphs, Strings);
    sim::PushKey(0, 132);  // Ctrl+PgUp
    EXPECT_EQ(RunPrym(c.args), 1) << c.message;
    EXPECT_EQ(sim::HandleOutput(1), c.message + "\r\n" + helptexts::PrymHint);
    EXPECT_EQ(sim::PeekBytes(RootEnv, 0, c.strings.size()), c.strings) << c.message;
  }
}

}  // namespace
