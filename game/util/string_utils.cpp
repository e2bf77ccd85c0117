/*
 * Turns durations, amounts and random bits into fixed-shape texts, and checks web addresses. The
 * duration methods all go through Split, which rounds once and cuts the result into fields; they
 * then print the fields they need with the sign in front. Only GenerateUniqueId keeps state
 * between calls.
 */
#include "game/util/string_utils.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace game {

namespace {

/// A duration split into its fields.
struct Fields {
  bool negative = false;
  std::int64_t days = 0;
  int hours = 0, minutes = 0, seconds = 0, millis = 0;
};

// The longest duration formatted; beyond it (and for NaN) the fields would overflow.
constexpr double kMaxMillis = 9.0e15;

Fields Split(double seconds) {
  Fields f;
  // Rounding comes before the split so that a carry reaches every field: 59.9996 s becomes 60000
  // ms, which is one minute and no seconds. Infinity and NaN count as zero.
  double ms = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
  // A duration of -0.0004 s rounds to negative zero, which is not below 0, so it gets no sign.
  if (ms < 0) {
    f.negative = true;
    ms = -ms;
  }
  // Clamped while still a double, because casting one outside the int64 range is undefined.
  if (ms > kMaxMillis) ms = kMaxMillis;
  auto total = static_cast<std::int64_t>(ms);
  f.millis = static_cast<int>(total % 1000);
  total /= 1000;
  f.seconds = static_cast<int>(total % 60);
  total /= 60;
  f.minutes = static_cast<int>(total % 60);
  total /= 60;
  f.hours = static_cast<int>(total % 24);
  f.days = total / 24;
  return f;
}

std::string Sign(const Fields& f) { return f.negative ? "-" : ""; }

std::string Two(std::int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

std::string Three(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", v);
  return buf;
}

}  // namespace

std::string StringUtils::ConvertSecondTo_D_H_M_S(float second) {
  Fields f = Split(second);
  return Sign(f) + Two(f.days) + ":" + Two(f.hours) + ":" + Two(f.minutes) + ":" + Two(f.seconds);
}

// 90061 s is one day, one hour, one minute and one second, and gives "01:01:01".
std::string StringUtils::ConvertSecondTo_H_M_S(int second) {
  Fields f = Split(second);
  return Sign(f) + Two(f.hours) + ":" + Two(f.minutes) + ":" + Two(f.seconds);
}

std::string StringUtils::ConvertSecondTo_M_S(int second) {
  Fields f = Split(second);
  return Sign(f) + Two(f.minutes) + ":" + Two(f.seconds);
}

std::string StringUtils::ConvertSecondTo_M_S_MS(float second) {
  Fields f = Split(second);
  return Sign(f) + Two(f.minutes) + ":" + Two(f.seconds) + ":" + Three(f.millis);
}

std::string StringUtils::ConvertSecondTo_M(float second) {
  Fields f = Split(second);
  return Sign(f) + "00:" + Two(f.minutes);
}

std::string StringUtils::ConvertSecondTo_S(float second) {
  Fields f = Split(second);
  return Sign(f) + Two(f.seconds);
}

std::string StringUtils::FormatCurrency(std::int64_t value) {
  // Digits of the magnitude, built without negating (the smallest int64 has no positive twin).
  std::string digits;
  std::int64_t v = value;
  do {
    int d = static_cast<int>(v % 10);
    // The remainder has the sign of v, so digits are flipped one by one: -12 yields -2, then -1.
    digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
    v /= 10;
  } while (v != 0);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits is left: 1234567 gets one with 6 left and
    // one with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string StringUtils::GenerateUniqueId() {
  static std::random_device device;
  static std::mt19937_64 random(
      (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device()));
  std::uint64_t hi = random(), lo = random();
  // A version-4 identifier: the version and variant bits as the standard form has them.
  hi = (hi & ~0xF000ull) | 0x4000ull;
  lo = (lo & ~(3ull << 62)) | (2ull << 62);
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(hi),
                static_cast<unsigned long long>(lo));
  // These 15 digits all come from hi. The thirteenth is the fixed version digit 4, so 14 digits
  // vary.
  return std::string(buf, 15);
}

bool StringUtils::IsHttpsUrl(std::string_view text) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme is refused too, which keeps the read of text[scheme.size()] below in range.
  // The match is case-sensitive.
  if (text.size() <= scheme.size() || text.substr(0, scheme.size()) != scheme) return false;
  for (unsigned char c : text)
    if (c <= ' ' || c >= 0x7F) return false;
  // A host must follow the scheme: not empty, not starting a path, query or user part.
  char first = text[scheme.size()];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

}  // namespace game
