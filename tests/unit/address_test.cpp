/*
 * Checks how node addresses, written zone:net/node.point with an optional ! in front, are parsed
 * singly and in lists. A part left out comes from a default address, except the point, which comes
 * from the global DefaultPoint. Parse loads the text into the scanner, and ParseAddress then reads
 * tokens from that shared state up to one that the terminator set allows. Results are compared as
 * the strings of Show, so a failure prints a readable address.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim.h"
#include "toolkit/address.h"

namespace {

constexpr uint16_t Any = AnyNumber;
// The point 0 here is not what a missing point becomes: "7" gives 1:2/7 with the point from
// DefaultPoint.
const NodeAddress D{0, 1, 2, 3, 0};

std::string Show(const NodeAddress& a) {
  return (a.Negated ? "!" : "") + std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" +
         std::to_string(a.Node) + "." + std::to_string(a.Point);
}

class AddressTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
  // DefaultPoint is global and one test sets it to 0; left so, tests that expect 65535 for a
  // missing point would depend on their order.
  void TearDown() override { DefaultPoint = AnyNumber; }

  bool Parse(std::string_view written, NodeAddress& a, TokenKindSet terminators = EndOfLineOnly) {
    StartScan(Text(written));
    return ParseAddress(D, a, terminators);
  }
};

TEST_F(AddressTest, AcceptsEveryForm) {
  struct {
    const char* written;
    NodeAddress address;
  } cases[] = {
      {"5:6/7.8", {0, 5, 6, 7, 8}},     {"5:6/7", {0, 5, 6, 7, Any}},     {"5:6/*", {0, 5, 6, Any, Any}},
      {"5:*", {0, 5, Any, Any, Any}},   {"6/7", {0, 1, 6, 7, Any}},       {"6/7.8", {0, 1, 6, 7, 8}},
      {"7.8", {0, 1, 2, 7, 8}},         {"7", {0, 1, 2, 7, Any}},         {".8", {0, 1, 2, 3, 8}},
      {"*", {0, Any, Any, Any, Any}},   {"!1:2/3", {1, 1, 2, 3, Any}},   {"!.8", {1, 1, 2, 3, 8}},
      {"!*", {0, Any, Any, Any, Any}},  {"1:2/3.*", {0, 1, 2, 3, Any}},  {".*", {0, 1, 2, 3, Any}},
      {"65535:0/65535.0", {0, Any, 0, Any, 0}},  {" 5 : 6 / 7 . 8 ", {0, 5, 6, 7, 8}},
      {"00000000000000000001:2/3", {0, 1, 2, 3, Any}},
      {"1:2/^3", {0, 1, 2, 3, Any}},  // the illegal symbol is reported and skipped
  };
  for (const auto& c : cases) {
    // The fields start with stale values, a set Negated among them, so that one the parser fails
    // to write shows up.
    NodeAddress a{1, 9, 9, 9, 9};
    EXPECT_TRUE(Parse(c.written, a)) << c.written;
    EXPECT_EQ(Show(a), Show(c.address)) << c.written;
  }
}

TEST_F(AddressTest, RejectsMalformedAddresses) {
  for (const char* written :
       {"1:2", "1:*/5", "1:2/3.4.5", "1:2/3X", "70000", "1:70000/3", "1:2/70000", "1:2/3.65536", "",
        "!", "abc", "1:2/", "1:/3", "5:6/7.", ".", "1:2/*.5", "6/7 8", "*5", "1:2/3,", "-1", "99999999999"}) {
    NodeAddress a;
    EXPECT_FALSE(Parse(written, a)) << '"' << written << '"';
  }
}

TEST_F(AddressTest, TheTerminatorSetDecidesWhatMayFollow) {
  NodeAddress a;
  EXPECT_TRUE(Parse("1:2/3,", a, KindSet(TokenKind::Comma)));
  // The terminator stays the current token, so a caller can go on from it.
  EXPECT_EQ(CurrentToken.Kind, TokenKind::Comma);
  EXPECT_TRUE(Parse("*)", a, KindSet(TokenKind::CloseParen) | EndOfLineOnly));
  EXPECT_FALSE(Parse("1:2/3", a, KindSet(TokenKind::Comma)));
}

TEST_F(AddressTest, ANodeWithoutPointGetsTheDefaultPoint) {
  DefaultPoint = 0;
  NodeAddress a;
  ASSERT_TRUE(Parse("5:6/7", a));
  EXPECT_EQ(a.Point, 0);
  ASSERT_TRUE(Parse("7", a));
  EXPECT_EQ(a.Point, 0);
}

struct ListCase {
  const char* text;
  bool ok;
  std::vector<std::string> entries;  // what was stored, also when the list failed
};

// A good element becomes the default of the next: after 1:2/3, "4" gives 1:2/4 and then ".5" gives
// 1:2/4.5. A bad element fails the list, but parsing goes on from the last good address, so "1:2/3
// x 4" still stores 1:2/4.
TEST_F(AddressTest, SplitsListsAtBlanksBeforeCommasAndCarriesDefaults) {
  const ListCase cases[] = {
      {"1:2/3,4,.5", true, {"1:2/3.65535", "1:2/4.65535", "1:2/4.5"}},
      {"1:2/3 4 .5", true, {"1:2/3.65535", "1:2/4.65535", "1:2/4.5"}},
      {"1:2/3   5/6 ", true, {"1:2/3.65535", "1:5/6.65535"}},  // blanks around elements are removed
      {"7", true, {"0:0/7.65535"}},
      {"!1:2/3,*", true, {"!1:2/3.65535", "65535:65535/65535.65535"}},
      {"1:2/3, 4", false, {"0:0/4.65535"}},   // with a blank, "1:2/3," is one element
      {"1:2/3 x 4", false, {"1:2/3.65535", "1:2/4.65535"}},  // a bad element in the middle fails the list
      {"x,1:2/3", false, {"1:2/3.65535"}},
      {"1:2/3,", true, {"1:2/3.65535"}},      // the comma at the end leaves nothing to parse
      {"", false, {}},
      {" 1:2/3", false, {"1:2/3.65535"}},     // a leading blank makes an empty first element
  };
  for (const ListCase& c : cases) {
    NodeAddressList list;
    list.Count = 99;
    EXPECT_EQ(ParseAddressList(Text(c.text), NodeAddress{}, list), c.ok) << '"' << c.text << '"';
    std::vector<std::string> stored;
    // The second bound keeps the index inside Entries should Count still be the 99 set above.
    for (int k = 1; k <= list.Count && k <= MaxListEntries; ++k) stored.push_back(Show(list.Entries[k - 1]));
    EXPECT_EQ(stored, c.entries) << '"' << c.text << '"';
  }
}

TEST_F(AddressTest, AListHoldsAtMost32Addresses) {
  std::string text = "1:1/1";
  for (int node = 2; node <= 32; ++node) text += "," + std::to_string(node);
  NodeAddressList list;
  ASSERT_TRUE(ParseAddressList(Text(text), NodeAddress{}, list));
  EXPECT_EQ(list.Count, 32);
  EXPECT_EQ(Show(list.Entries[31]), "1:1/32.65535");

  text += ",33";
  EXPECT_FALSE(ParseAddressList(Text(text), NodeAddress{}, list));
  // The address too many fails the list, yet the 32 already stored stay.
  EXPECT_EQ(list.Count, 32);
}

}  // namespace
