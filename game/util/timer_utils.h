// TimerUtils: once-a-day gifts and countdowns kept in the key-value store under keys chosen
// by the caller. Dates are written as ISO 8601 local calendar dates ("2024-05-31"), moments
// as ISO 8601 UTC date-times with milliseconds ("2024-05-31T18:04:05.250Z"), so every machine
// reads back what any machine wrote. A stored value that is no such text counts as absent
// (logged once per key).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class TimerUtils {
 public:
  using Clock = std::chrono::system_clock;
  using KeyCallback = std::function<void(const std::string& key)>;
  using TimeCallback = std::function<void(const std::string& key, int secondsLeft)>;

  /// Calls back on the first use of `key` and on the first call of each later calendar day.
  static void DailyGift(const std::string& key, const KeyCallback& nextDayCallback);
  /// Calls back while today's gift of `key` is not marked received; a new calendar day clears
  /// the mark. One call back per call at most.
  static void GiftInDay(const std::string& key, const KeyCallback& nextDayCallback);
  /// Marks today's gift of `key` received (1 under key + "_a").
  static void SetGiftInDayReceived(const std::string& key);

  /// Reports the whole seconds left of a `time`-second countdown started when `key` was first
  /// stored (negative once passed), then the end once more than `time` seconds have passed.
  /// A start later than now (the clock was set back) counts as now.
  static void CountDownTime(const std::string& key, int time, const TimeCallback& timeCallback,
                            const KeyCallback& endTimeCallback);
  /// Stores now under `key` if nothing is stored.
  static void InitCountdown(const std::string& key);
  /// Stores now under `key` if something is stored (restarts the countdown).
  static void ResetCountDown(const std::string& key);
  static void DeleteCountDown(const std::string& key);

  /// Stores now under `key` if nothing is stored.
  static void SetTimeGame(const std::string& key);
  /// The time since the stored moment in ticks of 100 ns; 0 when none is stored or it lies
  /// ahead.
  static std::int64_t GetTimeGame(const std::string& key);
  /// Stores now under `key`.
  static void ResetTimeGame(const std::string& key);

  /// Replaces the clock (tests); an empty function restores the system clock.
  static void SetClock(std::function<Clock::time_point()> now);

  /// The texts stored and their parsers.
  static std::string FormatDate(Clock::time_point t);      // local calendar date
  static std::string FormatDateTime(Clock::time_point t);  // UTC, milliseconds
  /// Days since 1970-01-01 of a "YYYY-MM-DD" text; empty when it is no valid date.
  static std::optional<std::int64_t> ParseDate(std::string_view text);
  /// The moment of a "YYYY-MM-DDThh:mm:ss[.fff]Z" text; empty when it is no valid moment.
  static std::optional<Clock::time_point> ParseDateTime(std::string_view text);
};

}  // namespace game
