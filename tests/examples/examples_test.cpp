// The example scripts, run with the host's /bin/sh and the built programs
// first on the PATH; the menu inside a pseudo-terminal, keys typed into it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/harness.h"

namespace {

std::string Example(const std::string& name) { return std::string(SUITE_SOURCE_DIR) + "/examples/" + name; }

std::string SearchPath() { return std::string("PATH=") + SUITE_BIN_DIR + ":" + getenv("PATH"); }

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/examples.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TemporaryFolder() { e2e::Run("/bin/rm", {"-rf", path_}); }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};

// Runs an example with the folder as its working directory.
e2e::Result RunExample(const TemporaryFolder& folder, const std::string& script, const std::string& args = "",
                       const std::string& input = "", const std::string& locale = "LC_ALL=C") {
  e2e::RunOptions options;
  options.env = {SearchPath(), "MASTERENV=" + folder.File("masterenv"), locale};
  // As from a user's shell, not from inside the make that runs the tests: a
  // make the example starts would otherwise print its directory.
  // The host's text, as a user's shell has it.
  options.unset = {"MAKELEVEL", "MAKEFLAGS", "MFLAGS", "DOSBATCH_TEXT"};
  options.input = input;
  return e2e::Run("/bin/sh", {"-c", "cd \"$0\" && exec sh \"$1\" " + args, folder.Path(), Example(script)},
                  options);
}

TEST(ExamplesTest, ShortNames) {
  TemporaryFolder folder;
  // Repeated titles, titles that shorten alike, a DOS line end, an empty line.
  folder.Write("titles.txt",
               "Hello World\nreadme.txt\nHello World\nHello Worlds\nAnnual Report 1996\r\n"
               "\nAnnual Report 1997\nHello Worlds\nhello world\n");
  e2e::Result r = RunExample(folder, "shortnames.sh", "titles.txt");
  EXPECT_EQ(r.out,
            "ANNR1996\tAnnual Report 1996\n"
            "ANNR1997\tAnnual Report 1997\n"
            "HLL_WRLD\tHello World\n"
            "HLL_WRL1\tHello Worlds\n"
            "HLL_WRL2\thello world\n"
            "REDM~TXT\treadme.txt\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);

  e2e::Result piped = RunExample(folder, "shortnames.sh", "", "b\nA\nb\n");
  EXPECT_EQ(piped.out, "A\tA\nB\tb\n");

  // In UTF-8 the number takes the place of a whole character.
  const std::string title = "Asunci\xc3\xb3n sm\xc3\xb6rg\xc3\xa5sbord";
  e2e::Result utf8 = RunExample(folder, "shortnames.sh", "", title + "\n" + title + "s\n", "LC_ALL=C.UTF-8");
  EXPECT_EQ(utf8.out, "A\xc3\xb3NS\xc3\xb6R\xc3\xa5S\t" + title + "\nA\xc3\xb3NS\xc3\xb6R\xc3\xa5" "1\t" + title + "s\n");
}

// Seconds of a report line's time, hh:mm:ss.hh.
double Seconds(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  int h, m, s, hundredths;
  if (std::sscanf(report.c_str() + at + label.size(), "%d:%d:%d.%d", &h, &m, &s, &hundredths) != 4) return -1;
  return h * 3600 + m * 60 + s + hundredths / 100.0;
}

TEST(ExamplesTest, TimedBuild) {
  TemporaryFolder folder;
  folder.Write("Makefile", "all:\n\t@sleep 1\n\t@echo built\nbroken:\n\t@echo trying\n\t@false\n");

  e2e::Result built = RunExample(folder, "timebuild.sh");
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("\nCommand line: make >build.log 2>&1; echo $? >build.status\n"), std::string::npos)
      << built.out;
  EXPECT_EQ(built.out.find('\r'), std::string::npos);
  // The second the build sleeps, and at most the time the whole script
  // took, LAPSE's first tick and the rounding to hundredths more.
  double elapsed = Seconds(built.out, "Elapsed time: ");
  EXPECT_GE(elapsed, 0.95) << built.out;
  EXPECT_LE(elapsed, built.seconds + 0.07) << built.out;
  EXPECT_EQ(folder.Read("build.log"), "built\n");

  // A failed build still gets its report, and its status is the script's.
  e2e::Result broken = RunExample(folder, "timebuild.sh", "broken");
  EXPECT_EQ(broken.status, 2) << broken.err;
  EXPECT_NE(broken.out.find("\nCommand line: make broken >build.log"), std::string::npos) << broken.out;
  EXPECT_EQ(folder.Read("build.log").substr(0, 7), "trying\n");
  EXPECT_EQ(folder.Read("build-times.log"), built.out + broken.out);
  EXPECT_FALSE(std::ifstream(folder.File("build.status")).good());
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ExamplesTest, Menu) {
  TemporaryFolder folder;
  folder.Write("listed-by-the-menu", "");
  e2e::Terminal::Options options;
  options.env = {SearchPath(), "MASTERENV=" + folder.File("masterenv")};
  options.unset = {"DOSBATCH_TEXT"};
  e2e::Terminal menu("/bin/sh", {"-c", "cd \"$0\" && exec sh \"$1\"", folder.Path(), Example("menu.sh")},
                     options);

  ASSERT_TRUE(menu.WaitFor("Your choice? ")) << menu.Screen();
  menu.Send("x");  // not on the menu: ignored
  menu.Send("2");
  ASSERT_TRUE(menu.WaitFor("listed-by-the-menu")) << menu.Screen();
  ASSERT_TRUE(menu.WaitUntil([&menu] { return Count(menu.Screen(), "Your choice? ") >= 2; })) << menu.Screen();
  menu.Send("\x1b");
  EXPECT_EQ(menu.Wait(), 0);
  EXPECT_NE(menu.Screen().find("Bye."), std::string::npos) << menu.Screen();

  e2e::RunOptions read;
  read.env = {"MASTERENV=" + folder.File("masterenv")};
  EXPECT_EQ(e2e::Run(e2e::Program("menv"), {"CHOICE"}, read).out, "ESC\r\n");
}

}  // namespace
