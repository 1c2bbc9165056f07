// The programs' clock in a time zone whose daylight saving time begins or
// ends while they run: no time that LAPSE or PRYM measures jumps with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/lapsereport.h"

namespace {

// A POSIX time zone whose clock goes forward (daylight saving time begins)
// or back (it ends) by an hour one to two seconds from now. Its standard
// time is near noon now, so that no rule crosses a midnight or a year's end.
std::string SwitchingZone(bool forward, time_t& switchAt) {
  switchAt = std::time(nullptr) + 2;
  tm utc;
  gmtime_r(&switchAt, &utc);
  int offset = utc.tm_hour - 12;  // hours west of UTC
  // A rule gives the start in standard time and the end in daylight time.
  time_t localAt = switchAt - time_t(forward ? offset : offset - 1) * 3600;
  tm local;
  gmtime_r(&localAt, &local);
  char when[32];
  std::snprintf(when, sizeof when, "%d/%02d:%02d:%02d", local.tm_yday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string zone = "STD" + std::to_string(offset) + "DST" + std::to_string(offset - 1);
  return zone + (forward ? "," + std::string(when) + ",J365/23" : ",0/0," + std::string(when));
}

// Whether the zone has daylight saving time at t, as the C library reads it.
bool DaylightAt(const std::string& zone, time_t t) {
  const char* saved = std::getenv("TZ");
  std::string kept = saved != nullptr ? saved : "";
  setenv("TZ", zone.c_str(), 1);
  tzset();
  tm local;
  localtime_r(&t, &local);
  if (saved != nullptr) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  return local.tm_isdst > 0;
}

TEST(ClockTest, NoMeasuredTimeJumpsWhenDaylightSavingTimeBeginsOrEnds) {
  for (bool forward : {true, false}) {
    const char* what = forward ? "the clock goes forward" : "the clock goes back";
    time_t switchAt;
    std::string zone = SwitchingZone(forward, switchAt);
    // The rule really switches during the runs.
    ASSERT_EQ(DaylightAt(zone, switchAt - 2), !forward) << zone;
    ASSERT_EQ(DaylightAt(zone, switchAt + 1), forward) << zone;

    e2e::RunOptions lapseOptions;
    lapseOptions.env = {"TZ=" + zone, "COMSPEC=/bin/sh"};
    e2e::RunOptions prymOptions;
    prymOptions.env = {"TZ=" + zone};
    prymOptions.holdInputOpen = true;  // no key, and no end of input either
    auto run = [](const char* program, std::vector<std::string> args, const e2e::RunOptions& options) {
      return e2e::Run(e2e::Program(program), args, options);
    };
    auto lapse = std::async(std::launch::async, run, "lapse", std::vector<std::string>{"sleep", "3"}, lapseOptions);
    auto prym = std::async(std::launch::async, run, "prym", std::vector<std::string>{"/t:X,3"}, prymOptions);

    // A jump would be an hour. LAPSE's time is at most the run's own, its
    // whole first tick and the rounding to hundredths more.
    const e2e::Result lapsed = lapse.get();
    lapsereport::ParsedReport report = lapsereport::Parse(lapsed.out);
    ASSERT_TRUE(report.found) << what;
    EXPECT_GE(report.elapsed, 2.9) << what;
    EXPECT_LE(report.elapsed, lapsed.seconds + 0.07) << what;
    EXPECT_NEAR(report.finish - report.start, report.elapsed, 0.011) << what;

    // PRYM's deadline is in whole seconds, half a second either way; its
    // start and end on a loaded machine may take a few more.
    const e2e::Result timeout = prym.get();
    EXPECT_EQ(timeout.status, 6) << what;
    EXPECT_EQ(timeout.out, "X\r\n") << what;
    EXPECT_GT(timeout.seconds, 2.4) << what;
    EXPECT_LT(timeout.seconds, 6.0) << what;
  }
}

}  // namespace
