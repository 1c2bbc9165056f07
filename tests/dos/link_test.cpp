// The guard of the .COM linker script: a program whose image, .bss and
// stack exceed its 64 KB segment does not link. Linked from the run-time's
// archive alone (its start-up code, main given as an address), so the test
// needs ld and build-dos, not DOSBox.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Link {
  int status;
  std::string output;
};

std::string BuildDir() {
  const char* dir = std::getenv("DOS_BUILD_DIR");
  return dir != nullptr && *dir != '\0' ? dir : DOS_BUILD_DIR;
}

Link LinkStartupWithStack(unsigned long stack, const std::string& elf) {
  const std::string command = "ld -m elf_i386 -T " DOS_SOURCE_DIR "/platform/dos/com.ld --gc-sections "
                              "--no-warn-rwx-segments -z noexecstack --defsym=_Z4mainiPPc=0x100 "
                              "--defsym=__stack_size=" + std::to_string(stack) + " " + BuildDir() +
                              "/platform/dos/libdos_runtime.a -o " + elf + " 2>&1";
  Link link{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return link;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) link.output.append(buffer, n);
  const int status = pclose(pipe);
  link.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return link;
}

unsigned long Symbol(const std::string& elf, const std::string& name) {
  FILE* pipe = popen(("nm " + elf).c_str(), "r");
  unsigned long value = 0;
  char line[256];
  while (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr) {
    char symbol[200];
    unsigned long address;
    char type;
    if (sscanf(line, "%lx %c %199s", &address, &type, symbol) == 3 && name == symbol) value = address;
  }
  if (pipe != nullptr) pclose(pipe);
  return value;
}

TEST(DosLinkTest, TheLinkFailsWhenTheStackNoLongerFitsBelowTheTop) {
  const std::string elf = (fs::temp_directory_path() / ("doslink-" + std::to_string(getpid()) + ".elf")).string();
  const Link small = LinkStartupWithStack(256, elf);
  ASSERT_EQ(small.status, 0) << small.output;
  const unsigned long bssEnd = Symbol(elf, "__bss_end");
  const unsigned long top = Symbol(elf, "__stack_top");
  ASSERT_GT(bssEnd, 0x100u);
  ASSERT_EQ(top, 0xFFF0u);

  const Link fits = LinkStartupWithStack(top - bssEnd, elf);
  EXPECT_EQ(fits.status, 0) << fits.output;
  const Link tooLarge = LinkStartupWithStack(top - bssEnd + 1, elf);
  EXPECT_NE(tooLarge.status, 0);
  EXPECT_NE(tooLarge.output.find("the program does not fit its 64 KB segment"), std::string::npos) << tooLarge.output;
  fs::remove(elf);
}

}  // namespace
