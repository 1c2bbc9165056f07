#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sim/sim.h"
#include "platform/textstream.h"

namespace {

// Every line of the input, read through a buffer of the given size.
std::vector<std::string> Lines(const std::string& input, size_t bufferSize) {
  sim::Reset();
  sim::SetInput(input);
  std::vector<char> buffer(bufferSize);
  Input.BindToHandle(0, buffer.data(), buffer.size());
  std::vector<std::string> lines;
  while (!Input.AtEnd()) lines.emplace_back(Input.ReadLine());
  return lines;
}

struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

TEST(TextInputTest, FollowsTheLineRulesAtEveryBufferSize) {
  const std::string longLine(300, 'x');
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
      {"long last line", longLine, {std::string(255, 'x')}},
      {"bytes above 127 pass", "\x80\xff\r\n", {"\x80\xff"}},
  };
  for (size_t size : {size_t(2040), size_t(30720)}) {
    for (const LineCase& c : cases) EXPECT_EQ(Lines(c.input, size), c.lines) << c.name << ", buffer " << size;
  }
}

TEST(TextInputTest, ReadErrorStopsWithStatus100) {
  sim::Reset();
  sim::FailReads(0, 5);
  int status = sim::Run([] {
    static char buffer[MinimumInputBuffer];
    Input.BindToHandle(0, buffer);
    Input.AtEnd();
  });
  EXPECT_EQ(status, 100);
  EXPECT_EQ(sim::HandleOutput(2), "Runtime error 100: cannot read the standard input: Input/output error\r\n");
}

TEST(TextOutputTest, WritesThroughItsBufferAndFlushesAtTheEnd) {
  sim::Reset();
  int status = sim::Run([] {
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
  Output.WriteLine("on screen");
  EXPECT_EQ(sim::ConsoleLog(), "on screen\r\n");
  EXPECT_EQ(sim::HandleOutput(1), "");
}

TEST(TextOutputTest, FailedWriteAtTheEndIsNeverSuccess) {
  sim::Reset();
  sim::FailWrites(1, 28);
  int status = sim::Run([] {
    static char buffer[64];
    Output.BindToHandle(1, buffer);
    Output.WriteLine("lost");
    Halt(0);
  });
  EXPECT_EQ(status, 101);
}

}  // namespace
