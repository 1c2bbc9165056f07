/*
 * Checks the lookup from DOS error code to message at both ends of its range and beyond.
 */
#include "platform/core/doserrortext.h"

#include <gtest/gtest.h>

namespace {

TEST(DosErrorTextTest, HasTextsForOneToThirtyOneButFourteen) {
  EXPECT_EQ(DosErrorText(1), "Invalid function code");
  EXPECT_EQ(DosErrorText(6), "Invalid handle");
  EXPECT_EQ(DosErrorText(13), "Invalid data");
  // A gap inside the range gives the same empty text as a code above 31.
  EXPECT_EQ(DosErrorText(14), "");
  EXPECT_EQ(DosErrorText(15), "Invalid drive");
  EXPECT_EQ(DosErrorText(16), "Attempt to remove the current directory");
  EXPECT_EQ(DosErrorText(31), "General failure");
  EXPECT_EQ(DosErrorText(32), "");
  EXPECT_EQ(DosErrorText(65535), "");
}

}  // namespace
