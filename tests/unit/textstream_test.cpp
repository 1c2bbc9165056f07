#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/sim/sim.h"
#include "platform/core/textstream.h"

namespace {

// By default a CR, with or without an LF after it, ends a line, and 1Ah ends the input.
constexpr TextConventions DosText{};
// Here LF, CR LF and CR alone all end a line, and 1Ah is an ordinary character.
constexpr TextConventions UnixText{.unixLines = true, .utf8 = false};
constexpr TextConventions UnixUtf8Text{.unixLines = true, .utf8 = true};

// The buffer sizes a stream is read through (the least it takes and the
// programs' own), and the sizes of the host's reads, so that a read's end
// falls on every byte of a short input.
constexpr size_t BufferSizes[] = {MinimumInputBuffer, StreamBufferSize};
constexpr size_t ReadSizes[] = {0, 1, 2, 3, 5, 7};

// Every line of the input, read under the given conventions.
std::vector<std::string> Lines(const std::string& input, const TextConventions& text, size_t bufferSize,
                               size_t readSize) {
  sim::Reset();
  sim::SetTextConventions(text);
  sim::SetInput(input, readSize);
  // Lives only as long as this call, so Input must be bound again before anyone else reads from
  // it.
  std::vector<char> buffer(bufferSize);
  Input.BindToHandle(0, buffer.data(), buffer.size());
  std::vector<std::string> lines;
  while (!Input.AtEnd()) lines.emplace_back(Input.ReadLine());
  return lines;
}

// The name appears in the failure message, next to the buffer and read sizes.
struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

// Runs each case 12 times: two buffer sizes by six read sizes. N is deduced from the array, so a
// table can grow without a count to maintain.
template <size_t N>
void ExpectLines(const LineCase (&cases)[N], const TextConventions& text) {
  for (size_t size : BufferSizes) {
    for (size_t readSize : ReadSizes) {
      for (const LineCase& c : cases) {
        EXPECT_EQ(Lines(c.input, text, size, readSize), c.lines)
            << c.name << ", buffer " << size << ", reads of " << readSize;
      }
    }
  }
}

// Longer than the 255 characters a line can hold, so 45 of them have to be dropped.
const std::string longLine(300, 'x');

// Lines of every length up to 80, with the given line ends in turn: the
// reader meets each length far from the end of what it has read.
LineCase ManyLines(std::vector<std::string> ends) {
  LineCase c{"lines of every length", "", {}};
  for (size_t length = 0; length <= 80; ++length) {
    // Gives neighboring lines different characters, so that a lost or merged line shows. The codes
    // run from "0" to "o" and never meet a line end or 1Ah.
    c.lines.emplace_back(length, char('0' + length % 64));
    // The ends take turns by length: with two of them, even lengths get the first and odd lengths
    // the second.
    c.input += c.lines.back() + ends[length % ends.size()];
  }
  return c;
}

// A CR LF pair has to count as one end even when a read stops between the two. A line end at the
// very end of the input opens no further empty line, and neither does 1Ah at a line start. What
// exceeds 255 characters is skipped up to the line end, so the next line starts where it should.
TEST(TextInputTest, DosTextFollowsTheLineRulesAcrossEveryReadBoundary) {
  // Literals such as "\x1a" "c" are split because a hex escape would otherwise swallow the
  // following letter as another digit.
  const LineCase cases[] = {
      {"empty input", "", {}},
      {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
      {"CR alone ends", "a\rb\r", {"a", "b"}},
      {"LF is a character", "a\nb\r\n", {"a\nb"}},
      {"LF only is one line", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"last line without end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\n\r", {"", "", ""}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"1Ah ends the input", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
      {"1Ah at a line start", "a\r\n\x1a" "b\r\n", {"a"}},
      {"long line cut", longLine + "\r\nz\r\n", {std::string(255, 'x'), "z"}},
      {"long line cut, then a CR LF", longLine + "\r\n\r\nz", {std::string(255, 'x'), "", "z"}},
      {"long last line", longLine, {std::string(255, 'x')}},
      {"bytes above 127 pass", "\x80\xff\r\n", {"\x80\xff"}},
      ManyLines({"\r\n", "\r"}),
  };
  ExpectLines(cases, DosText);
}

TEST(TextInputTest, UnixTextFollowsTheLineRulesAcrossEveryReadBoundary) {
  // LF before CR makes two ends, since only CR followed by LF is a pair. Without utf8 the limit
  // counts bytes: after 254 x's just the first byte of a two-byte character fits.
  const LineCase cases[] = {
      {"empty input", "", {}},
      {"LF ends", "a\nb\n", {"a", "b"}},
      {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
      {"CR alone ends", "a\rb\r", {"a", "b"}},
      {"mixed ends", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines", "\n\r\n\r\r\n", {"", "", "", ""}},
      {"last line without end", "a\nlast", {"a", "last"}},
      {"1Ah is a character", "a\x1a" "b\n\x1a\n", {"a\x1a" "b", "\x1a"}},
      {"long line cut at LF", longLine + "\nz\n", {std::string(255, 'x'), "z"}},
      {"long line cut at CR LF", longLine + "\r\n\nz", {std::string(255, 'x'), "", "z"}},
      {"long last line", longLine, {std::string(255, 'x')}},
      {"bytes are characters", std::string(254, 'x') + "\xc3\xa9\n", {std::string(254, 'x') + "\xc3"}},
      ManyLines({"\n", "\r\n", "\r"}),
  };
  ExpectLines(cases, UnixText);
}

TEST(TextInputTest, Utf8TextCountsCharactersAndNeverSplitsOne) {
  std::string e300, euro300;
  // Both strings hold 300 characters but 600 and 900 bytes, so the cut at 255 characters falls at
  // 510 and 765 bytes.
  for (int i = 0; i < 300; ++i) e300 += "\xc3\xa9", euro300 += "\xe2\x82\xac";
  // One short of the limit, which makes the next character the 255th and last. A valid one is kept
  // with all its bytes; in a broken sequence the lead byte alone counts as a character and fills
  // the place.
  const std::string x254(254, 'x');
  const LineCase cases[] = {
      {"characters split by reads", "\xc3\xa9t\xc3\xa9\n\xf0\x9f\x98\x80\n", {"\xc3\xa9t\xc3\xa9", "\xf0\x9f\x98\x80"}},
      {"255 two-byte characters", e300 + "\nz\n", {e300.substr(0, 510), "z"}},
      {"255 three-byte characters, last line", euro300, {euro300.substr(0, 765)}},
      {"the 255th character whole", x254 + "\xe2\x82\xac" + "yz\n", {x254 + "\xe2\x82\xac"}},
      {"an invalid byte is one character", x254 + "\xff" + "yz\n", {x254 + "\xff"}},
      {"a cut sequence's lead byte is one character", x254 + "\xe2\x82" + "yz\n", {x254 + "\xe2"}},
  };
  ExpectLines(cases, UnixUtf8Text);
}

TEST(TextInputTest, ReadsUtf8LinesAsCodePage437Codes) {
  // é is 82h, ß E1h; the euro sign is not in code page 437; a byte of no
  // character stays its own code.
  const std::string input = "plain\n\xc3\xa9t\xc3\xa9\nStra\xc3\x9f" "e\n\xe2\x82\xac\nx\xe9y\n";
  // A character that the code page lacks becomes FFh, as the euro sign does here.
  const std::vector<std::string> codes = {"plain", "\x82t\x82", "Stra\xe1" "e", "\xff", "x\xe9y"};
  // Without utf8 nothing is converted, and the same input comes back byte for byte.
  const std::vector<std::string> bytes = {"plain", "\xc3\xa9t\xc3\xa9", "Stra\xc3\x9f" "e", "\xe2\x82\xac", "x\xe9y"};
  for (size_t readSize : ReadSizes) {
    for (const TextConventions& text : {UnixUtf8Text, UnixText}) {
      sim::Reset();
      sim::SetTextConventions(text);
      sim::SetInput(input, readSize);
      static char buffer[MinimumInputBuffer];
      Input.BindToHandle(0, buffer);
      std::vector<std::string> lines;
      // Working space for the converted line; each result is copied into the vector before the
      // next call uses it again.
      Text room;
      while (!Input.AtEnd()) lines.emplace_back(Input.ReadCodePage437Line(room));
      EXPECT_EQ(lines, text.utf8 ? codes : bytes) << "utf8 " << text.utf8 << ", reads of " << readSize;
    }
  }
}

TEST(TextInputTest, ReadErrorStopsWithStatus100) {
  sim::Reset();
  sim::FailReads(0, 5);
  int status = sim::Run([] {
    static char buffer[MinimumInputBuffer];
    Input.BindToHandle(0, buffer);
    // Asking for the end already has to read, so the error strikes here before any line is
    // requested.
    Input.AtEnd();
  });
  EXPECT_EQ(status, 100);
  EXPECT_EQ(sim::HandleOutput(2), "Runtime error 100: cannot read the standard input: Input/output error\r\n");
}

TEST(TextOutputTest, WritesThroughItsBufferAndFlushesAtTheEnd) {
  sim::Reset();
  int status = sim::Run([] {
    // Smaller than the eight bytes of the first line, so the buffer must be emptied while writing.
    // The single "x" then stays in it until Halt flushes.
    static char buffer[4];
    Output.BindToHandle(1, buffer);
    Output.WriteLine("abcdef");
    Output.Write('x');
    Halt(0);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sim::HandleOutput(1), "abcdef\r\nx");
}

TEST(TextOutputTest, ConsoleBindingIsNotTheStandardOutput) {
  sim::Reset();
  // After a reset Output belongs to the console until it is bound to a handle.
  Output.WriteLine("on screen");
  EXPECT_EQ(sim::ConsoleLog(), "on screen\r\n");
  EXPECT_EQ(sim::HandleOutput(1), "");
}

TEST(TextOutputTest, FailedWriteAtTheEndIsNeverSuccess) {
  sim::Reset();
  // Error 28 means no space left on the device.
  sim::FailWrites(1, 28);
  int status = sim::Run([] {
    static char buffer[64];
    Output.BindToHandle(1, buffer);
    // Six bytes fit into the buffer, so the failure first shows at the flush in Halt, which must
    // turn the requested status 0 into 101.
    Output.WriteLine("lost");
    Halt(0);
  });
  EXPECT_EQ(status, 101);
}

}  // namespace
