/*
 * Looks up variables in a DOS environment block built in simulated memory. LayOutEnvironment
 * resets the simulation, points the program's PSP at the block and writes the entries; Find then
 * passes a name to GetEnvVar. One string serves as input and output: it becomes the value on
 * success and keeps the name on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapse/environment.h"
#include "platform/memory.h"
#include "platform/sim/sim.h"

namespace {

using namespace std::string_literals;

constexpr uint16_t EnvironmentSegment = 0x2000;

// Lays out a block of entries, each ended by a zero byte, the block by an
// empty entry.
void LayOutEnvironment(const std::vector<std::string>& entries) {
  sim::Reset();
  sim::PokeWord(memory::OwnPsp(), memory::PspEnvironmentOffset, EnvironmentSegment);
  std::string block;
  for (const std::string& entry : entries) block += entry + '\0';
  block += '\0';
  sim::PokeBytes(EnvironmentSegment, 0, block);
}

struct Lookup {
  bool found;
  std::string text;  // the value, or the name left unchanged
};

Lookup Find(const std::string& name, uint8_t capacity = 255) {
  CountedString d(capacity);
  CopyAsciiz(name.c_str(), d);
  bool found = GetEnvVar(d);
  // The zero byte behind the text must survive every outcome, including a value cut to the
  // capacity.
  EXPECT_EQ(d.Chars()[d.Length()], '\0');
  return {found, std::string(d.View())};
}

TEST(GetEnvVarTest, ComparesTheNameInUpperCaseWithTheEntriesAsTheyStand) {
  LayOutEnvironment({"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM", "Mixed=1"});
  EXPECT_EQ(Find("comspec").text, "C:\\COMMAND.COM");
  EXPECT_TRUE(Find("COMSPEC").found);
  EXPECT_EQ(Find("path").text, "C:\\DOS");
  // The name is searched as MIXED, which the stored Mixed cannot match.
  Lookup mixed = Find("Mixed");
  EXPECT_FALSE(mixed.found);
  EXPECT_EQ(mixed.text, "Mixed");

  LayOutEnvironment({"comspec=/bin/sh"});
  Lookup lower = Find("comspec");
  EXPECT_FALSE(lower.found);
  EXPECT_EQ(lower.text, "comspec");
}

TEST(GetEnvVarTest, MatchesWholeNamesOnly) {
  // Near misses come first: no equals sign, a longer name, a shorter name. Of the two exact
  // matches the first wins, although its value is empty.
  LayOutEnvironment({"COM", "COMSPECX=1", "COMSPE=2", "COMSPEC=", "COMSPEC=late"});
  Lookup empty = Find("comspec");
  EXPECT_TRUE(empty.found);
  EXPECT_EQ(empty.text, "");
  EXPECT_FALSE(Find("").found);
  EXPECT_FALSE(Find("COMSPECXY").found);
}

TEST(GetEnvVarTest, FindsTheVariableBehindEntriesOfAnyLength) {
  // 40000 puts the wanted entry at an offset above 32767, which a signed 16-bit offset could not
  // hold.
  for (size_t length : {1, 79, 80, 81, 300, 40000}) {
    LayOutEnvironment({"P" + std::string(length - 1, 'x'), "COMSPEC=/bin/sh"});
    EXPECT_EQ(Find("comspec").text, "/bin/sh") << "behind an entry of " << length;
  }
}

TEST(GetEnvVarTest, FailsOnAnEmptyOrUnendedBlock) {
  LayOutEnvironment({});
  EXPECT_FALSE(Find("comspec").found);
  // Entries running to the end of the block's segment, with no end.
  sim::Reset();
  sim::PokeWord(memory::OwnPsp(), memory::PspEnvironmentOffset, EnvironmentSegment);
  sim::PokeBytes(EnvironmentSegment, 0, std::string(65536, 'A'));
  // 1000h paragraphs are 65536 bytes, so this entry starts right behind the segment; a search that
  // ran on past 64 KB would find it.
  sim::PokeBytes(EnvironmentSegment + 0x1000, 0, "COMSPEC=beyond"s + '\0');
  EXPECT_FALSE(Find("comspec").found);
}

TEST(GetEnvVarTest, CutsTheValueToTheCapacity) {
  LayOutEnvironment({"COMSPEC=" + std::string(300, 'v')});
  EXPECT_EQ(Find("comspec").text, std::string(255, 'v'));
  EXPECT_EQ(Find("comspec", 10).text, std::string(10, 'v'));
}

}  // namespace
