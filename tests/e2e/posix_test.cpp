// What every program of the suite does as a POSIX program: --help and
// --version, and the end by SIGPIPE when its reader has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

namespace {

// Each program and its help.
const struct {
  std::string program;
  const std::string& help;
} Programs[] = {
    {"prym", helptexts::Prym},   {"norep", helptexts::Norep},       {"filesane", helptexts::Filesane},
    {"lapse", helptexts::Lapse}, {"keydrain", helptexts::Keydrain}, {"menv", helptexts::Menv},
};

// As the only argument, on the standard output, exit code 0, in the host's
// text; LAPSE's help too, which goes to the standard error without it.
TEST(PosixTest, HelpAndVersionAsTheOnlyArgument) {
  fixtures::TempFolder folder("posix-e2e");
  e2e::RunOptions options;
  options.unset = {"DOSBATCH_TEXT"};
  options.env = {"LC_ALL=C", "MASTERENV=" + folder.Path() + "/master.env"};
  for (const auto& [program, dosHelp] : Programs) {
    std::string expected = fixtures::UnixText(dosHelp);
    if (expected.back() != '\n') expected += '\n';  // PRYM's help screen has no last line end
    e2e::Result help = e2e::Run(e2e::Program(program), {"--help"}, options);
    EXPECT_EQ(help.out, expected) << program;
    EXPECT_EQ(help.err, "") << program;
    EXPECT_EQ(help.status, 0) << program;

    e2e::Result version = e2e::Run(e2e::Program(program), {"--version"}, options);
    EXPECT_EQ(version.out, program + " (DOS batch utilities) 1.0.0\n") << program;
    EXPECT_EQ(version.err, "") << program;
    EXPECT_EQ(version.status, 0) << program;
  }
}

// Anything else is the DOS command line it always was.
TEST(PosixTest, HelpOrVersionWithMoreIsTheCommandLineAsEver) {
  e2e::RunOptions options;
  options.input = "--help\r\n--help\r\n";
  e2e::Result norep = e2e::Run(e2e::Program("norep"), {"--help", "--version"}, options);
  EXPECT_EQ(norep.out, "--help\r\n");
  EXPECT_EQ(norep.status, 0);
  e2e::Result filesane = e2e::Run(e2e::Program("filesane"), {"--version", "x"}, options);
  EXPECT_EQ(filesane.out, "--HELP\r\n--HELP\r\n");
  e2e::Result prym = e2e::Run(e2e::Program("prym"), {"--help", "now"}, options);
  EXPECT_EQ(prym.err, "--help now");  // the prompt, and the input's first byte the key
  EXPECT_EQ(prym.out, "\r\nMINUS\r\n");
}

// A reader that has gone ends the writer by SIGPIPE, silently, whatever it
// writes and however much: the reader closes the pipe and says so, and
// only then is the program started.
TEST(PosixTest, AReaderThatHasGoneEndsEveryProgramSilentlyBySigpipe) {
  fixtures::TempFolder folder("posix-e2e");
  const std::string file = folder.Path() + "/master.env";
  fixtures::WriteFile(file, fixtures::Block(64, std::string("KEY=Y\0\0", 7)));
  const std::string flag = folder.Path() + "/gone";
  const std::vector<std::string> lines = {
      e2e::Program("menv") + " /sh",
      e2e::Program("menv"),
      e2e::Program("prym") + " /VERSION",
      e2e::Program("filesane") + " /?",
      "echo a | " + e2e::Program("norep"),
      "echo a | " + e2e::Program("filesane"),
      e2e::Program("lapse") + " --help",
      e2e::Program("keydrain") + " --version",
      "seq 1 200000 | " + e2e::Program("filesane"),
      "seq 1 200000 | " + e2e::Program("norep"),
  };
  for (const std::string& line : lines) {
    std::remove(flag.c_str());
    e2e::RunOptions options;
    options.env = {"MASTERENV=" + file};
    e2e::Result r = e2e::Run(
        "/bin/sh",
        {"-c", "{ i=0; while [ ! -e " + flag + " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; " + line +
                   "; echo \"status $?\" >&2; } | { exec <&-; : >" + flag + "; }"},
        options);
    EXPECT_EQ(r.err, "status 141\n") << line;
  }
}

}  // namespace
