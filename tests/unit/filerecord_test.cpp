/*
 * Writes text through an unbuffered file record and checks what becomes of failures. WriteText and
 * WriteTextLine send bytes to the record's handle; a failed write ends the program with a two-line
 * report on handle 2 that names the file. CheckWrite is also called directly, with a chosen error
 * code and traceback words, to fix the report's exact form. The record's mode decides whether
 * output is allowed at all.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>

#include "lapse/filerecord.h"
#include "platform/sim/sim.h"

namespace {

class FileRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    AssignFile(record, "CON");
  }
  FileRecord record{UnbufferedFile, 1, fmOutput};
};

TEST_F(FileRecordTest, WritesLinesToTheHandle) {
  EXPECT_EQ(sim::Run([this] {
              WriteTextLine(record, "one");
              WriteText(record, "");
              WriteText(record, "two");
            }),
            -1);
  EXPECT_EQ(sim::HandleOutput(1), "one\r\ntwo");
  EXPECT_EQ(sim::HandleOutput(2), "");
}

TEST_F(FileRecordTest, AFailedWriteGivesTheTwoLineReportAndExitCodeZero) {
  // The host's EACCES comes out as DOS error 5 in the report.
  sim::FailWrites(1, EACCES);
  EXPECT_EQ(sim::Run([this] { WriteTextLine(record, "report"); }), 0);
  // The traceback words depend on the calling code, so they are matched as any four hexadecimal
  // digits.
  EXPECT_TRUE(std::regex_match(sim::HandleOutput(2),
                               std::regex("I/O Error 5\\. Access denied\r\n"
                                          "File: CON, Traceback: [0-9A-F]{4}, [0-9A-F]{4}\r\n")))
      << sim::HandleOutput(2);
  EXPECT_EQ(sim::HandleOutput(1), "");
}

TEST_F(FileRecordTest, AnEmptyWriteIsNoWriteAndCannotFail) {
  // The failure stays armed during the call; a status of -1 shows that the empty text never
  // reached the handle.
  sim::FailWrites(1, EBADF);
  EXPECT_EQ(sim::Run([this] { WriteText(record, ""); }), -1);
  EXPECT_EQ(sim::HandleOutput(2), "");
}

TEST_F(FileRecordTest, ReportsEveryCodeWithItsText) {
  struct {
    uint16_t code;
    const char* firstLine;
  } cases[] = {
      {6, "I/O Error 6. Invalid handle"},
      {14, "I/O Error 14. "},
      {16, "I/O Error 16. Attempt to remove the current directory"},
      {29, "I/O Error 29. Write fault"},
      {32, "I/O Error 32. "},
      {65535, "I/O Error 65535. "},
  };
  for (const auto& c : cases) {
    sim::Reset();
    EXPECT_EQ(sim::Run([&] { CheckWrite(record, c.code, 0x12AB, 0x00F0); }), 0);
    EXPECT_EQ(sim::HandleOutput(2), std::string(c.firstLine) + "\r\nFile: CON, Traceback: 12AB, 00F0\r\n");
  }
}

TEST_F(FileRecordTest, ALongNameIsDroppedWholeAndTheLineCutAtEighty) {
  struct {
    size_t nameLength;
    // The line holds 80 characters and "File: " takes 6. A name of 74 fills it exactly, 70 leaves
    // room for ", Tr", and 52 loses just the last digit of the second word. A name of 80 would
    // need 86 and is left out, which lets the traceback appear in full.
    std::string secondLine;
  } cases[] = {
      {80, "File: , Traceback: 0001, 0002"},
      {74, "File: " + std::string(74, 'n')},
      {70, "File: " + std::string(70, 'n') + ", Tr"},
      {52, "File: " + std::string(52, 'n') + ", Traceback: 0001, 000"},
  };
  for (const auto& c : cases) {
    sim::Reset();
    AssignFile(record, std::string(c.nameLength, 'n'));
    EXPECT_EQ(sim::Run([this] { CheckWrite(record, 5, 1, 2); }), 0);
    EXPECT_EQ(sim::HandleOutput(2), "I/O Error 5. Access denied\r\n" + c.secondLine + "\r\n") << c.nameLength;
  }
}

TEST_F(FileRecordTest, TheNameIsCutToEighty) {
  AssignFile(record, std::string(90, 'n'));
  EXPECT_EQ(record.name.View(), std::string(80, 'n'));
}

TEST_F(FileRecordTest, ModesAreChecked) {
  struct {
    uint16_t mode;
    int status;
    const char* error;
  } cases[] = {
      {fmInput, 0, "File not open for output"},
      {fmClosed, 0, "File not open for output"},
      {0x1234, 0, "File not open for output"},
      {fmInOut, -1, ""},
  };
  for (const auto& c : cases) {
    sim::Reset();
    // The record outlives sim::Reset, so each row has to set the mode itself.
    record.mode = c.mode;
    EXPECT_EQ(sim::Run([this] { WriteText(record, "x"); }), c.status) << std::hex << c.mode;
    EXPECT_EQ(sim::HandleOutput(2), c.error) << std::hex << c.mode;
  }
  sim::Reset();
  record.mode = 0x1234;
  // CheckWrite tests the mode before it reports: an unknown mode replaces the message for error 5.
  EXPECT_EQ(sim::Run([this] { CheckWrite(record, 5, 0, 0); }), 0);
  EXPECT_EQ(sim::HandleOutput(2), "IOERR$: Invalid packet");
}

}  // namespace
