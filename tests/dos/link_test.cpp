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

#include "tests/dos/dosbox.h"

namespace {

namespace fs = std::filesystem;

struct Link {
  int status;
  std::string output;
};

Link LinkStartupWithStack(unsigned long stack, const std::string& elf) {
  const std::string command = "ld -m elf_i386 -T " DOS_SOURCE_DIR "/platform/doscrt/com.ld --gc-sections "
                              "--no-warn-rwx-segments -z noexecstack --defsym=_Z4mainiPPc=0x100 "
                              "--defsym=__stack_size=" + std::to_string(stack) + " " + dosrig::BuildDir() +
                              "/platform/doscrt/libdos_crt.a -o " + elf + " 2>&1";
  Link link{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return link;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) link.output.append(buffer, n);
  const int status = pclose(pipe);
  link.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return link;
}

// The stack follows .bss, its top on a paragraph, and the program's
// paragraphs reach to that top; the last paragraph of the segment stays free.
TEST(DosLinkTest, TheStackFollowsBssAndTheLinkFailsWhenItNoLongerFits) {
  const std::string elf = (fs::temp_directory_path() / ("doslink-" + std::to_string(getpid()) + ".elf")).string();
  const Link small = LinkStartupWithStack(256, elf);
  ASSERT_EQ(small.status, 0) << small.output;
  const unsigned long bssEnd = dosrig::ElfSymbol(elf, "__bss_end");
  ASSERT_GT(bssEnd, 0x100u);
  EXPECT_EQ(dosrig::ElfSymbol(elf, "__stack_top"), (bssEnd + 256 + 15) / 16 * 16);
  EXPECT_EQ(dosrig::ElfSymbol(elf, "__program_paragraphs"), (bssEnd + 256 + 15) / 16);

  const Link fits = LinkStartupWithStack(0xFFF0 - bssEnd, elf);
  EXPECT_EQ(fits.status, 0) << fits.output;
  EXPECT_EQ(dosrig::ElfSymbol(elf, "__stack_top"), 0xFFF0u);
  const Link tooLarge = LinkStartupWithStack(0xFFF0 - bssEnd + 1, elf);
  EXPECT_NE(tooLarge.status, 0);
  EXPECT_NE(tooLarge.output.find("the program does not fit its 64 KB segment"), std::string::npos) << tooLarge.output;
  fs::remove(elf);
}

}  // namespace
