// The manual pages: each renders cleanly, and documents exactly the switches
// each program accepts and the exit statuses it can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

struct PageFacts {
  const char* program;
  std::set<std::string> switches;  // as the page's item tags show them
  std::set<std::string> exitStatuses;
};

// From the programs' own command lines and exit codes; "128+n" stands for
// the end by a signal, "100"/"101" for the run-time's read and write errors.
const PageFacts Pages[] = {
    {"prym",
     {"/VERSION", "/?", "/codes", "/keys", "/k:list", "/set:name", "/s", "/t:d,n", "/@row,col"},
     {"0", "1", "5", "6", "255", "100", "101", "128+n"}},
    {"norep", {"/?", "/sn", "/cn"}, {"0", "1", "100", "101", "128+n"}},
    {"filesane", {"/?"}, {"0", "255", "100", "101", "128+n"}},
    {"lapse", {}, {"0", "128+n"}},
    {"keydrain", {}, {"0"}},
    {"menv", {"/?", "/sh"}, {"0", "1", "100", "101", "128+n"}},
};

std::string PagePath(const char* program) {
  return std::string(SUITE_SOURCE_DIR) + "/man/" + program + ".1";
}

// The page as plain text, laid out as man shows it.
std::string Rendered(const char* program) {
  e2e::Result r = e2e::Run("/usr/bin/groff", {"-man", "-Tutf8", "-P-cbou", PagePath(program)});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// The item tags of a section: the first word of each line that stands at
// the paragraph indent (body text of an item is indented further).
std::vector<std::string> SectionTags(const std::string& page, const std::string& section) {
  std::vector<std::string> tags;
  std::istringstream lines(page);
  std::string line, current;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != ' ') {
      current = line;
    } else if (current == section && line.size() > 7 && line.compare(0, 7, "       ") == 0 && line[7] != ' ') {
      tags.push_back(line.substr(7, line.find(' ', 7) - 7));
    }
  }
  return tags;
}

std::set<std::string> TagsStartingWith(const std::vector<std::string>& tags, bool (*wanted)(char)) {
  std::set<std::string> found;
  for (const std::string& tag : tags) {
    if (wanted(tag[0])) found.insert(tag);
  }
  return found;
}

bool IsSlash(char c) { return c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasSection(const std::string& page, const std::string& section) {
  return page.find("\n" + section + "\n") != std::string::npos;
}

TEST(ManualPagesTest, DocumentEverySwitchAndExitStatus) {
  for (const PageFacts& facts : Pages) {
    std::string page = Rendered(facts.program);
    EXPECT_EQ(TagsStartingWith(SectionTags(page, "DESCRIPTION"), IsSlash), facts.switches) << facts.program;
    EXPECT_EQ(TagsStartingWith(SectionTags(page, "EXIT STATUS"), IsDigit), facts.exitStatuses)
        << facts.program;
  }
}

TEST(ManualPagesTest, HaveTheSectionsOfTheSuite) {
  for (const PageFacts& facts : Pages) {
    std::string page = Rendered(facts.program);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT", "EXAMPLES", "SEE ALSO"}) {
      EXPECT_TRUE(HasSection(page, section)) << facts.program << ": " << section;
    }
  }
}

// Every POSIX program answers --help and --version.
TEST(ManualPagesTest, ListHelpAndVersion) {
  for (const PageFacts& facts : Pages) {
    std::vector<std::string> tags = SectionTags(Rendered(facts.program), "DESCRIPTION");
    for (const char* option : {"--help", "--version"}) {
      EXPECT_NE(std::find(tags.begin(), tags.end(), option), tags.end()) << facts.program << ": " << option;
    }
  }
}

// Every program reads the text mode and the locale, on every host's page.
TEST(ManualPagesTest, NameTheTextModeAndTheLocaleVariables) {
  for (const PageFacts& facts : Pages) {
    std::vector<std::string> tags = SectionTags(Rendered(facts.program), "ENVIRONMENT");
    for (const char* name : {"DOSBATCH_TEXT", "LC_ALL,"}) {
      EXPECT_NE(std::find(tags.begin(), tags.end(), name), tags.end()) << facts.program << ": " << name;
    }
  }
}

TEST(ManualPagesTest, RenderWithoutWarnings) {
  for (const PageFacts& facts : Pages) {
    e2e::Result groff = e2e::Run("/usr/bin/groff", {"-man", "-ww", "-z", PagePath(facts.program)});
    EXPECT_EQ(groff.status, 0) << facts.program;
    EXPECT_EQ(groff.err, "") << facts.program;

    // In a locale every Debian machine has, so that man has nothing to say
    // about the host's own settings.
    e2e::RunOptions plain;
    plain.env = {"LC_ALL=C.UTF-8"};
    e2e::Result man = e2e::Run("/usr/bin/man", {"--warnings", "-l", PagePath(facts.program)}, plain);
    EXPECT_EQ(man.status, 0) << facts.program;
    EXPECT_EQ(man.err, "") << facts.program;
    EXPECT_NE(man.out.find(std::string(facts.program) + " - "), std::string::npos) << facts.program;

    // whatis and apropos read the NAME line through this parser.
    e2e::Result name = e2e::Run("/usr/bin/lexgrog", {PagePath(facts.program)});
    EXPECT_EQ(name.status, 0) << facts.program << ": " << name.out;
  }
}

}  // namespace
