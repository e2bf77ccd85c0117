/*
 * Keeps daily gifts and countdowns as texts in the main key-value store. The public methods read
 * through StoredDay or StoredMoment, which give nothing for an absent or unreadable text, and
 * write through StoreToday or StoreNow. The time comes from Now, which SetClock can redirect.
 * Gifts go by the local calendar day, countdowns by UTC moments. A key must serve one of the two
 * only: a date is no valid moment and a moment no valid date, so mixed use reads as absent.
 */
#include "game/util/timer_utils.h"

#include <ctime>
#include <set>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace game {

namespace {

using Clock = TimerUtils::Clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The static inside the function is built on first use, so it is ready whatever order other
// statics are initialised in.
std::function<Clock::time_point()>& NowFn() {
  static std::function<Clock::time_point()> fn;
  return fn;
}

Clock::time_point Now() { return NowFn() ? NowFn()() : Clock::now(); }

eng::KeyValueStore& Store() { return eng::KeyValueStore::Main(); }

// The received mark lives beside the day, so callers must not use key + "_a" as a key of its own.
std::string GiftKey(const std::string& key) { return key + "_a"; }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097
  // + 135080 - 719468 = 0.
  y -= m <= 2;
  // Taking 399 off first makes the division round down for negative years: -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

unsigned DaysInMonth(int y, unsigned m) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// Reads `n` decimal digits at `pos`; false unless all are digits.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// "YYYY-MM-DD" at the start of `s`: its days since the epoch.
std::optional<std::int64_t> DatePart(std::string_view s) {
  int y, m, d;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) ||
      !Digits(s, 8, 2, d))
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, m)) return std::nullopt;
  return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

// Lives as long as the process, so a key that was repaired and then broken again is not logged a
// second time.
std::set<std::string>& LoggedKeys() {
  static std::set<std::string> keys;
  return keys;
}

// The stored text of `key` through `parse`; empty when absent or unreadable (logged once).
template <class Parse>
auto Read(const std::string& key, const char* what, Parse parse) -> decltype(parse("")) {
  if (!Store().HasKey(key)) return std::nullopt;
  std::string text = Store().GetString(key);
  auto value = parse(text);
  if (!value && LoggedKeys().insert(key).second)
    eng::Log::Warning("TimerUtils: the value under '" + key + "' is no " + what + " ('" +
                      text.substr(0, 40) + "'); it counts as absent");
  return value;
}

std::optional<std::int64_t> StoredDay(const std::string& key) {
  return Read(key, "ISO 8601 date", TimerUtils::ParseDate);
}

std::optional<Clock::time_point> StoredMoment(const std::string& key) {
  return Read(key, "ISO 8601 UTC date-time", TimerUtils::ParseDateTime);
}

// Going through the local date text drops the time of day, so days compare as whole numbers. The
// dereference relies on a four-digit year, which ParseDate accepts.
std::int64_t Today() { return *TimerUtils::ParseDate(TimerUtils::FormatDate(Now())); }

void StoreToday(const std::string& key) { Store().SetString(key, TimerUtils::FormatDate(Now())); }

void StoreNow(const std::string& key) { Store().SetString(key, TimerUtils::FormatDateTime(Now())); }

// The stored day of `key` if it is today: a later day or no readable day means a new day.
bool IsNewDay(const std::string& key) {
  // A stored day ahead of today, as after the clock was set back, is not a new day; the gift waits
  // until that day has passed.
  std::optional<std::int64_t> day = StoredDay(key);
  return !day || Today() > *day;
}

}  // namespace

std::string TimerUtils::FormatDate(Clock::time_point t) {
  std::time_t secs = Clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

std::string TimerUtils::FormatDateTime(Clock::time_point t) {
  auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  std::int64_t secs = ms / 1000, rest = ms % 1000;
  // Before 1970 the remainder is negative and borrows a second: -250 ms becomes second -1 and 750
  // ms, written as 23:59:59.750.
  if (rest < 0) {
    rest += 1000;
    secs -= 1;
  }
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm utc{};
  gmtime_r(&tt, &utc);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(rest));
  return out;
}

std::optional<std::int64_t> TimerUtils::ParseDate(std::string_view text) {
  // DatePart looks only at the start of the text, so anything longer, such as a full date-time,
  // has to be refused here.
  if (text.size() != 10) return std::nullopt;
  return DatePart(text);
}

std::optional<Clock::time_point> TimerUtils::ParseDateTime(std::string_view text) {
  std::optional<std::int64_t> day = DatePart(text);
  int h, mi, s, ms = 0;
  // The length is tested before the fixed positions are read; the shortest form,
  // "2024-05-31T18:04:05Z", has 20 characters.
  if (!day || text.size() < 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
    return std::nullopt;
  std::size_t end = 19;
  if (text[end] == '.') {
    if (!Digits(text, end + 1, 3, ms)) return std::nullopt;
    end += 4;
  }
  // Here end is 19 without a fraction and 23 with one, and the Z found there must be the last
  // character.
  if (end + 1 != text.size() || text[end] != 'Z' || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  std::int64_t secs = ((*day * 24 + h) * 60 + mi) * 60 + s;
  return Clock::time_point(duration_cast<Clock::duration>(milliseconds(secs * 1000 + ms)));
}

void TimerUtils::SetClock(std::function<Clock::time_point()> now) { NowFn() = std::move(now); }

void TimerUtils::DailyGift(const std::string& key, const KeyCallback& nextDayCallback) {
  if (!IsNewDay(key)) return;
  // Stored before the callback, so a callback that calls DailyGift with the same key finds today's
  // date and does not recurse.
  StoreToday(key);
  if (nextDayCallback) nextDayCallback(key);
}

void TimerUtils::GiftInDay(const std::string& key, const KeyCallback& nextDayCallback) {
  // Day and mark change together; with the date alone, yesterday's 1 would hide today's gift.
  if (IsNewDay(key)) {
    StoreToday(key);
    Store().SetInt(GiftKey(key), 0);
  }
  if (Store().GetInt(GiftKey(key), 0) == 0 && nextDayCallback) nextDayCallback(key);
}

void TimerUtils::SetGiftInDayReceived(const std::string& key) { Store().SetInt(GiftKey(key), 1); }

void TimerUtils::CountDownTime(const std::string& key, int time, const TimeCallback& timeCallback,
                               const KeyCallback& endTimeCallback) {
  std::optional<Clock::time_point> start = StoredMoment(key);
  const Clock::time_point now = Now();
  if (!start) {
    StoreNow(key);
    // Uses the same millisecond text form as the store, so the first report is the full time.
    start = *ParseDateTime(FormatDateTime(now));
  }
  // Only the local copy moves. The stored start stays ahead, so the full time is reported until
  // the clock catches up.
  if (*start > now) start = now;
  auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - *start).count();
  if (timeCallback) timeCallback(key, static_cast<int>(time - elapsed));
  // The test is strict: with time 10, exactly 10 s after the start reports 0 left without an end,
  // and a millisecond later reports 0 and the end. Nothing is stored here, so the end repeats on
  // later calls until the key is reset or deleted.
  if (now - std::chrono::seconds(time) > *start && endTimeCallback) endTimeCallback(key);
}

void TimerUtils::InitCountdown(const std::string& key) {
  // An unreadable text counts as absent and is replaced as well.
  if (!StoredMoment(key)) StoreNow(key);
}

void TimerUtils::ResetCountDown(const std::string& key) {
  // Asks only whether the key exists, so an unreadable text is also overwritten, while a deleted
  // countdown stays deleted.
  if (Store().HasKey(key)) StoreNow(key);
}

void TimerUtils::DeleteCountDown(const std::string& key) { Store().DeleteKey(key); }

void TimerUtils::SetTimeGame(const std::string& key) {
  if (!StoredMoment(key)) StoreNow(key);
}

std::int64_t TimerUtils::GetTimeGame(const std::string& key) {
  std::optional<Clock::time_point> start = StoredMoment(key);
  const Clock::time_point now = Now();
  if (!start || *start > now) return 0;
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // 1.5 s gives 15,000,000 ticks.
  return duration_cast<Ticks>(now - *start).count();
}

void TimerUtils::ResetTimeGame(const std::string& key) { StoreNow(key); }

}  // namespace game
