/*
 * Appends texts, numbers and templates to a message line and compares what a flush leaves on
 * handle 2. SetUp hands over the fixture's buffer after the reset and before any append. Most
 * cases probe the limit of 80 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapse/messages.h"
#include "platform/sim/sim.h"

namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    SetMessageBuffer(buffer);
  }
  std::string Flushed() {
    FlushMessage();
    return sim::HandleOutput(2);
  }
  MessageBuffer buffer;
};

TEST_F(MessagesTest, TemplatesStopAtTheStopCharacter) {
  BeginTemplate("ab@cd@");
  AppendChar('1');
  CopyTemplate();
  AppendChar('2');
  CopyTemplate();  // the template's end: nothing more
  EXPECT_EQ(Flushed(), "ab1cd2");
}

TEST_F(MessagesTest, ALineNeverPassesEightyCharacters) {
  const std::string longTemplate(100, 't');
  BeginTemplate(longTemplate.c_str());
  AppendChar('x');
  AppendHexDigit(1);
  EXPECT_EQ(Flushed(), std::string(80, 't'));
}

TEST_F(MessagesTest, NumbersAndTextsGoWholeOrNotAtAll) {
  // After the refused text, 65535 padded to six is refused too; 042 then makes 78, z 79 and ! 80,
  // so ? is dropped.
  const std::string front(75, '.');
  AppendText(front);
  AppendText("123456");  // 6 do not fit in the 5 left
  AppendDecimal(65535, 6, ' ');
  AppendDecimal(42, 3, '0');
  AppendText("abc");     // 3 do not fit in the 2 left
  AppendText("z");
  AppendChar('!');
  AppendChar('?');
  EXPECT_EQ(Flushed(), front + "042z!");
}

TEST_F(MessagesTest, HexDigitsGoOneByOne) {
  AppendText(std::string(77, '.'));
  // 77 and four digits would make 81, so only the D is lost.
  AppendHexWord(0xABCD);
  EXPECT_EQ(Flushed(), std::string(77, '.') + "ABC");
}

TEST_F(MessagesTest, DecimalWidthIsCutToTen) {
  // Width 12 gives nine zeros and the 7; width 0 still writes the one digit.
  AppendDecimal(7, 12, '0');
  AppendChar('|');
  AppendDecimal(0, 0, '0');
  AppendChar('|');
  AppendHexByte(0x0F);
  EXPECT_EQ(Flushed(), "0000000007|0|0F");
}

TEST_F(MessagesTest, ResetStartsALineAgain) {
  AppendText("first");
  FlushMessageLine();
  ResetMessage();
  AppendText("second");
  FlushMessageLine();
  EXPECT_EQ(sim::HandleOutput(2), "first\r\nsecond\r\n");
}

}  // namespace
