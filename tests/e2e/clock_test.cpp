// The programs' clock in a time zone whose daylight saving time begins or
// ends while they run: no time that LAPSE or PRYM measures jumps with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/lapsereport.h"

namespace {

using Clock = std::chrono::steady_clock;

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

struct Timed {
  e2e::Result result;
  double seconds;
};

Timed RunTimed(const std::string& program, const std::vector<std::string>& args, const e2e::RunOptions& options) {
  auto start = Clock::now();
  e2e::Result result = e2e::Run(program, args, options);
  return {result, std::chrono::duration<double>(Clock::now() - start).count()};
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
    auto lapse = std::async(std::launch::async, RunTimed, e2e::Program("lapse"),
                            std::vector<std::string>{"sleep", "3"}, lapseOptions);
    auto prym = std::async(std::launch::async, RunTimed, e2e::Program("prym"),
                           std::vector<std::string>{"/t:X,3"}, prymOptions);

    e2e::ParsedReport report = e2e::Parse(lapse.get().result.out);
    ASSERT_TRUE(report.found) << what;
    EXPECT_GE(report.elapsed, 2.9) << what;
    EXPECT_LT(report.elapsed, 3.2) << what;
    EXPECT_NEAR(report.finish - report.start, report.elapsed, 0.011) << what;

    Timed timeout = prym.get();
    EXPECT_EQ(timeout.result.status, 6) << what;
    EXPECT_EQ(timeout.result.out, "X\r\n") << what;
    EXPECT_NEAR(timeout.seconds, 3.0, 0.6) << what;
  }
}

}  // namespace
