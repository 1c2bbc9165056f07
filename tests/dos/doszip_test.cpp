// make dos-zip's archive: the five programs exactly as built, and a READ.ME
// that DOS shows as written (CR LF lines that fit the screen, no byte that
// code page 437 draws as a control picture).
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/dos/dosbox.h"

namespace {

const std::string Archive() { return dosrig::BuildDir() + "/DOSBATCH.ZIP"; }

// What a command writes on its standard output.
std::string Output(const std::string& command) {
  // A command that cannot start gives an empty string, as does one that writes nothing; the tests
  // below treat empty as a failure. Appending by count keeps zero bytes.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// With -p, unzip writes the member's bare bytes, without names or messages among them.
std::string Member(const std::string& name) { return Output("unzip -p '" + Archive() + "' " + name); }

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DosZipTest, HoldsTheFiveProgramsAsBuiltAndTheReadMe) {
  std::istringstream listing(Output("unzip -Z1 '" + Archive() + "'"));
  std::set<std::string> names;
  for (std::string name; std::getline(listing, name);) names.insert(name);
  const std::set<std::string> expected = {"PRYM.COM", "NOREP.COM", "FILESANE.COM", "LAPSE.COM", "KEYDRAIN.COM",
                                          "READ.ME"};
  // Comparing sets ignores the archive's order but catches both a missing and an additional
  // member.
  ASSERT_EQ(names, expected) << "make dos-zip builds " << Archive();
  for (const std::string& name : expected) {
    if (name == "READ.ME") continue;
    const std::string built = FileBytes(dosrig::BuildDir() + "/bin/" + name);
    // Without this, an unreadable program and an unreadable member would both be empty and pass as
    // equal.
    ASSERT_FALSE(built.empty()) << name;
    // EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(Member(name) == built) << name << " differs from the program built";
  }
}

TEST(DosZipTest, TheReadMeIsDosText) {
  const std::string text = Member("READ.ME");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line has its line end";
  size_t line = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without LF in line " << line;
      // Steps over the LF of the pair, so an LF without a CR reaches the control byte check and
      // fails there.
      ++i, ++line, column = 0;
      continue;
    }
    ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "control byte " << int(c) << " in line " << line;
    // The 79th character passes and the 80th fails: a full row moves the cursor on by itself, and
    // the CR LF would then add an empty one.
    ASSERT_LT(++column, 80u) << "line " << line << " is wider than the screen";
  }
}

}  // namespace
