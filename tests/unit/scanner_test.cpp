/*
 * Feeds single lines to the scanner and checks the tokens, the columns, the error display and the
 * trace output. The scanner works on globals: Start resets it and loads ScanLine, then each Scan
 * call fills the caller's token and moves on. ScanAll repeats that up to the end of line and
 * collects copies for comparison. Errors and traces are read from the simulated console, so tests
 * that compare the log clear it between lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "toolkit/scanner.h"

namespace {

using K = TokenKind;

struct Scanned {
  TokenKind kind;
  std::string text;
  friend bool operator==(const Scanned&, const Scanned&) = default;
  // Lets a failed comparison print readable tokens. TokenNames is indexed by the enum value, so
  // its order has to follow TokenKind.
  friend std::ostream& operator<<(std::ostream& os, const Scanned& s) {
    return os << TokenNames[int(s.kind)] << " \"" << s.text << '"';
  }
};

class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
  // The trace flags are globals that outlive the fixture; one left on would add lines to the
  // console log of later tests.
  void TearDown() override { TraceLine = TraceChars = TraceTokens = false; }

  // Reset and load belong together: without the reset, the position reached in the previous line
  // would carry over into the new one.
  void Start(std::string_view line) {
    ScanReset();
    ScanLine = Text(line);
  }

  // Every token up to and including the first end of line, then one more
  // call, which must give the end of line again.
  std::vector<Scanned> ScanAll(std::string_view line) {
    Start(line);
    std::vector<Scanned> tokens;
    Token token;
    // The cap keeps a scanner that never reaches the end of line from looping forever; the check
    // after the loop then has a chance to report it.
    for (int calls = 0; calls < 300; ++calls) {
      Scan(token);
      // The text is copied because the next Scan fills the same token again.
      tokens.push_back({token.Kind, std::string(token.Text.View())});
      if (token.Kind == K::EndOfLine) break;
    }
    Scan(token);
    EXPECT_EQ(token.Kind, K::EndOfLine) << line;
    return tokens;
  }
};

TEST_F(ScannerTest, GivesTheTokenSequences) {
  // Two-character operators are taken greedily from the left, so "=>=" after "<" cannot pair
  // across tokens, yet "<>" stays two tokens. Keywords match in either case but only as whole
  // words: "nota" is an identifier. An ampersand can start an identifier but not continue one,
  // hence "z&" splits. Strings keep their case, and a doubled quote inside stands for one.
  struct {
    const char* line;
    std::vector<Scanned> tokens;
  } cases[] = {
      {"", {{K::EndOfLine, ""}}},
      {"12AB", {{K::Number, "12"}, {K::Identifier, "AB"}, {K::EndOfLine, ""}}},
      {"not Or aNd nota", {{K::Not, "NOT"}, {K::Or, "OR"}, {K::And, "AND"}, {K::Identifier, "NOTA"}, {K::EndOfLine, ""}}},
      {"&x_1 _y z&", {{K::Identifier, "&X_1"}, {K::Identifier, "_Y"}, {K::Identifier, "Z"}, {K::Identifier, "&"}, {K::EndOfLine, ""}}},
      {"'it''s'", {{K::String, "it's"}, {K::EndOfLine, ""}}},
      {"''x", {{K::String, ""}, {K::Identifier, "X"}, {K::EndOfLine, ""}}},
      {"'A b/'", {{K::String, "A b/"}, {K::EndOfLine, ""}}},
      {"<>", {{K::Less, "<"}, {K::Greater, ">"}, {K::EndOfLine, ""}}},
      {"<=>=:=:<>=",
       {{K::LessEqual, "<="}, {K::GreaterEqual, ">="}, {K::Assign, ":="}, {K::Colon, ":"}, {K::Less, "<"},
        {K::GreaterEqual, ">="}, {K::EndOfLine, ""}}},
      {"*/\\+-()@,!.=",
       {{K::Asterisk, "*"}, {K::Slash, "/"}, {K::Backslash, "\\"}, {K::Plus, "+"}, {K::Minus, "-"},
        {K::OpenParen, "("}, {K::CloseParen, ")"}, {K::At, "@"}, {K::Comma, ","}, {K::Exclamation, "!"},
        {K::Period, "."}, {K::Equal, "="}, {K::EndOfLine, ""}}},
      {"1:2/3.4", {{K::Number, "1"}, {K::Colon, ":"}, {K::Number, "2"}, {K::Slash, "/"}, {K::Number, "3"},
                   {K::Period, "."}, {K::Number, "4"}, {K::EndOfLine, ""}}},
      {"   ", {{K::EndOfLine, ""}}},
      {"a\xff" "b", {{K::Identifier, "A"}, {K::EndOfLine, ""}}},  // 255 ends the line for good
      {"\xff", {{K::EndOfLine, ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanAll(c.line), c.tokens) << '"' << c.line << '"';
}

TEST_F(ScannerTest, SkipsBlanksBeforeAToken) {
  Start("  X  7");
  Token token;
  Scan(token);
  // LOC is the column where the token starts, counted from 1: two blanks put X at 3, and two more
  // put 7 at 6.
  EXPECT_EQ(LOC, 3);
  Scan(token);
  EXPECT_EQ(LOC, 6);
  EXPECT_EQ(token.Text.View(), "7");
}

TEST_F(ScannerTest, ReportsIllegalSymbolsUnderTheirColumnAndSkipsThem) {
  // An illegal symbol yields no token, and scanning goes on behind it. An unterminated string
  // still yields its text, with the caret under the opening quote: in "x  'it''s" that is column
  // 4, so three spaces precede it. A tab counts as one column.
  struct {
    const char* line;
    std::vector<Scanned> tokens;
    std::string console;
  } cases[] = {
      {"a^b", {{K::Identifier, "A"}, {K::Identifier, "B"}, {K::EndOfLine, ""}},
       "\ra^b\r\n ^ Illegal symbol.\r\n<CLREOL><TONE 5000,50>"},
      {";", {{K::EndOfLine, ""}}, "\r;\r\n^ Illegal symbol.\r\n<CLREOL><TONE 5000,50>"},
      {"\t\"x", {{K::Identifier, "X"}, {K::EndOfLine, ""}},
       "\r\t\"x\r\n^ Illegal symbol.\r\n<CLREOL><TONE 5000,50>"
       "\r\t\"x\r\n ^ Illegal symbol.\r\n<CLREOL><TONE 5000,50>"},
      {"'open", {{K::String, "open"}, {K::EndOfLine, ""}},
       "\r'open\r\n^ Unterminated string.\r\n<CLREOL><TONE 5000,50>"},
      {"x  'it''s", {{K::Identifier, "X"}, {K::String, "it's"}, {K::EndOfLine, ""}},
       "\rx  'it''s\r\n   ^ Unterminated string.\r\n<CLREOL><TONE 5000,50>"},
  };
  for (const auto& c : cases) {
    // The cases share one log, which would otherwise still hold the previous case's messages.
    sim::ClearConsoleLog();
    EXPECT_EQ(ScanAll(c.line), c.tokens) << c.line;
    EXPECT_EQ(sim::ConsoleLog(), c.console) << c.line;
  }
  ScanAll("a^b");
  EXPECT_EQ(ErrorColumn, 2);
}

TEST_F(ScannerTest, TracesTheLineTheCharactersAndTheTokens) {
  TraceLine = true;
  // ScanAll calls Scan three times here, but the ruler and the line must appear once.
  ScanAll("ab");
  EXPECT_EQ(sim::ConsoleLog(),
            "         1         2         3         4         5         6\r\n"
            "123456789012345678901234567890123456789012345678901234567890\r\n"
            "ab\r\n");

  TraceLine = false;
  TraceTokens = true;
  sim::ClearConsoleLog();
  ScanAll("'q' 7");
  // The end of line is traced twice because ScanAll makes one extra call after it.
  EXPECT_EQ(sim::ConsoleLog(), "scan: $STR \"q\"\r\nscan: $NUM \"7\"\r\nscan: $EOL \"\"\r\nscan: $EOL \"\"\r\n");

  TraceTokens = false;
  TraceChars = true;
  Start("a");
  Token token;
  Scan(token);  // the priming call's CC is left over; the lines after it are exact
  sim::ClearConsoleLog();
  // Past the last character both the current and the next character read as 255, the end mark, and
  // LOC stands one column behind the "a".
  Scan(token);
  EXPECT_EQ(sim::ConsoleLog(), "GNC: PTR=3  CV=255  CC=\xff  NV=255  NC=\xff\r\nSCAN: LOC=2  CC=\xff\r\n");
  Start("ab");
  sim::ClearConsoleLog();
  Scan(token);
  std::string log = sim::ConsoleLog();
  // Searched for rather than compared whole, since the first trace line shows a character left
  // from the previous scan. The leading line end pins the match to the start of a line. PTR runs
  // one ahead of the current character: 2 while "a" is current and "b" is next.
  EXPECT_NE(log.find("\r\nGNC: PTR=2  CV= 97  CC=a  NV= 98  NC=b\r\nSCAN: LOC=1  CC=a\r\n"
                     "GNC: PTR=3  CV= 98  CC=b  NV=255  NC=\xff\r\n"),
            std::string::npos)
      << log;
}

}  // namespace
