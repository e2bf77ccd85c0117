/*
 * Drives TimerUtils with a settable clock and an in-memory store, so days and countdowns pass
 * without waiting. Each test moves the fixture's time, calls TimerUtils again and checks both the
 * callbacks and the text stored under the key. Daily gifts store a local calendar date, while
 * countdowns and game time store a moment as text.
 */
#include "game/util/timer_utils.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace {

using game::TimerUtils;
using Clock = TimerUtils::Clock;
using namespace std::chrono_literals;

class TimerUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::KeyValueStore::Main().OpenInMemory();
    // Noon, local time, so whole days ahead stay on later calendar days.
    std::tm noon{};
    // tm_year counts from 1900 and tm_mon from 0, so 124, 4 and 31 mean 31 May 2024; the next day
    // also changes the month.
    noon.tm_year = 124;
    noon.tm_mon = 4;
    noon.tm_mday = 31;
    noon.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies.
    noon.tm_isdst = -1;
    now = Clock::from_time_t(std::mktime(&noon));
    // The lambda reads the member on each call, so changing now is enough to move the time
    // TimerUtils sees.
    TimerUtils::SetClock([this] { return now; });
  }
  void TearDown() override {
    // The installed clock holds a pointer to this fixture and must be dropped before the fixture
    // is destroyed.
    TimerUtils::SetClock(nullptr);
    eng::KeyValueStore::Main().OpenInMemory();
  }
  static eng::KeyValueStore& Store() { return eng::KeyValueStore::Main(); }

  Clock::time_point now;
  std::vector<std::string> calls;
  // Logs each key, so calls.size() is the number of callbacks so far.
  TimerUtils::KeyCallback record = [this](const std::string& key) { calls.push_back(key); };
};

TEST_F(TimerUtilsTest, DailyGiftCallsBackOncePerCalendarDay) {
  TimerUtils::DailyGift("gift", record);
  TimerUtils::DailyGift("gift", record);
  EXPECT_EQ(calls.size(), 1u) << "twice on the first day: once";
  EXPECT_EQ(Store().GetString("gift"), "2024-05-31");
  now += 11h;  // 23:00, the same day
  TimerUtils::DailyGift("gift", record);
  EXPECT_EQ(calls.size(), 1u);
  // Only 13 h after the first gift, yet it is due again: the calendar date decides, not 24 elapsed
  // hours.
  now += 2h;  // 01:00 the next day
  TimerUtils::DailyGift("gift", record);
  TimerUtils::DailyGift("gift", record);
  EXPECT_EQ(calls.size(), 2u) << "once more on the next day";
  EXPECT_EQ(Store().GetString("gift"), "2024-06-01");
}

// Unlike DailyGift, a call alone does not use up the gift. The received flag lives under a second
// key, the name plus _a, and stops callbacks until the date changes.
TEST_F(TimerUtilsTest, GiftInDayCallsBackUntilReceivedAndAgainOnANewDay) {
  TimerUtils::GiftInDay("box", record);
  EXPECT_EQ(calls.size(), 1u) << "the first use calls back once";
  TimerUtils::GiftInDay("box", record);
  EXPECT_EQ(calls.size(), 2u) << "not received yet";
  TimerUtils::SetGiftInDayReceived("box");
  EXPECT_EQ(Store().GetInt("box_a"), 1);
  TimerUtils::GiftInDay("box", record);
  EXPECT_EQ(calls.size(), 2u);
  now += 24h;
  TimerUtils::GiftInDay("box", record);
  EXPECT_EQ(calls.size(), 3u) << "a new day's gift";
  EXPECT_EQ(Store().GetString("box"), "2024-06-01") << "the key keeps its date";
}

// The first CountDownTime call starts the countdown, and later ones report 60 minus the seconds
// elapsed. The end callback waits until that number is below zero: 0 at 60 s, -1 at 61 s.
TEST_F(TimerUtilsTest, CountDownReportsSecondsLeftThenTheEnd) {
  std::vector<int> left;
  int ends = 0;
  auto tick = [&](const std::string&, int s) { left.push_back(s); };
  auto end = [&](const std::string&) { ++ends; };
  TimerUtils::CountDownTime("cd", 60, tick, end);
  now += 10s;
  TimerUtils::CountDownTime("cd", 60, tick, end);
  EXPECT_EQ(left, (std::vector<int>{60, 50}));
  EXPECT_EQ(ends, 0);
  now += 50s;  // exactly 60 s: not passed yet
  TimerUtils::CountDownTime("cd", 60, tick, end);
  EXPECT_EQ(left.back(), 0);
  EXPECT_EQ(ends, 0);
  now += 1s;
  TimerUtils::CountDownTime("cd", 60, tick, end);
  EXPECT_EQ(left.back(), -1);
  EXPECT_EQ(ends, 1);

  // Moves the start of an existing countdown to now, so the full 60 s are left again.
  TimerUtils::ResetCountDown("cd");
  TimerUtils::CountDownTime("cd", 60, tick, end);
  EXPECT_EQ(left.back(), 60) << "restarted";
  TimerUtils::DeleteCountDown("cd");
  EXPECT_FALSE(Store().HasKey("cd"));
  TimerUtils::ResetCountDown("cd");
  EXPECT_FALSE(Store().HasKey("cd")) << "a reset starts nothing";
}

// A start 3 h ahead would leave 60 + 10800 s if subtracted plainly; elapsed time is held at 0
// instead, for the countdown and for GetTimeGame.
TEST_F(TimerUtilsTest, ACountdownStartedAheadOfTheClockCountsFromNow) {
  TimerUtils::InitCountdown("cd");
  now -= 3h;  // the device clock was set back
  int left = 0;
  TimerUtils::CountDownTime("cd", 60, [&](const std::string&, int s) { left = s; }, nullptr);
  EXPECT_EQ(left, 60);
  EXPECT_EQ(TimerUtils::GetTimeGame("cd"), 0);
}

TEST_F(TimerUtilsTest, GameTimeIsInTicksOf100Nanoseconds) {
  TimerUtils::SetTimeGame("play");
  now += 2500ms;
  TimerUtils::SetTimeGame("play");  // kept: already set
  // 2.5 s times 10,000,000 ticks per second.
  EXPECT_EQ(TimerUtils::GetTimeGame("play"), 25'000'000);
  TimerUtils::ResetTimeGame("play");
  EXPECT_EQ(TimerUtils::GetTimeGame("play"), 0);
  EXPECT_EQ(TimerUtils::GetTimeGame("never"), 0);
}

TEST_F(TimerUtilsTest, StoredTextsAreIsoAndReadBackTheSameMoment) {
  TimerUtils::InitCountdown("m");
  std::string text = Store().GetString("m");
  // Room for 19 characters of date and time, 4 for a point and milliseconds, and the Z.
  ASSERT_EQ(text.size(), 24u) << text;
  EXPECT_EQ(text.back(), 'Z');
  EXPECT_EQ(TimerUtils::ParseDateTime(text), now);
  // The fraction may be left out, and 29 February is valid in a leap year.
  EXPECT_EQ(TimerUtils::ParseDateTime("2024-02-29T23:59:59Z"),
            Clock::from_time_t(1709251199));
  // Refused are impossible dates, hour 24, a missing Z, a one-digit fraction, a space for the T
  // and trailing text.
  for (const char* bad : {"", "5/31/2024 12:00:00 PM", "2024-02-30T00:00:00Z",
                          "2023-02-29T00:00:00Z", "2024-05-31T24:00:00Z", "2024-05-31T12:00:00",
                          "2024-05-31T12:00:00.5Z", "2024-05-31 12:00:00Z", "2024-05-31T12:00:00Zx",
                          "Friday, 31 May 2024"})
    EXPECT_FALSE(TimerUtils::ParseDateTime(bad)) << bad;
  EXPECT_TRUE(TimerUtils::ParseDate("2024-05-31"));
  for (const char* bad : {"2024-13-01", "2024-5-31", "31.05.2024", "2024-05-31T00:00:00Z"})
    EXPECT_FALSE(TimerUtils::ParseDate(bad)) << bad;
}

TEST_F(TimerUtilsTest, AnUnreadableStoredValueCountsAsAbsentAndIsLoggedOnce) {
  // Must exist before the first read, or the one warning would be missed.
  eng::LogCapture log;
  Store().SetString("legacy_gift", "Friday, May 31, 2024");
  TimerUtils::DailyGift("legacy_gift", record);
  EXPECT_EQ(calls.size(), 1u) << "treated as a first use";
  EXPECT_EQ(Store().GetString("legacy_gift"), "2024-05-31") << "replaced by a readable date";

  Store().SetString("legacy_time", "05/31/2024 12:00:00");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TimerUtils::GetTimeGame("legacy_time"), 0);
  // A value of another type counts as unreadable too, and InitCountdown replaces it with a moment
  // that parses.
  Store().SetInt("legacy_int", 7);
  TimerUtils::InitCountdown("legacy_int");
  EXPECT_TRUE(TimerUtils::ParseDateTime(Store().GetString("legacy_int")));
  int warnings = 0;
  for (auto& line : log.Lines())
    if (line.level == eng::LogLevel::Warning && line.msg.find("legacy_time") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
