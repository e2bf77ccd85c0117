// StringUtils: duration texts ("01:02:05"), thousands-separated numbers, short unique ids.
// Each field of a duration (days, hours, minutes, seconds, milliseconds) is that field of the
// duration rounded to the millisecond, not a total; a negative duration gets a leading "-".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class StringUtils {
 public:
  /// The number pattern of gold amounts: thousands separators, no decimals.
  static constexpr const char* Currency = "#,##0";

  /// "dd:hh:mm:ss", days at least two digits.
  static std::string ConvertSecondTo_D_H_M_S(float second);
  /// "hh:mm:ss", hours 0-23 (days dropped).
  static std::string ConvertSecondTo_H_M_S(int second);
  /// "mm:ss", minutes 0-59 (hours dropped).
  static std::string ConvertSecondTo_M_S(int second);
  /// "mm:ss:mmm".
  static std::string ConvertSecondTo_M_S_MS(float second);
  /// "00:" and the minutes (0-59).
  static std::string ConvertSecondTo_M(float second);
  /// The seconds (0-59).
  static std::string ConvertSecondTo_S(float second);
  /// `value` in the Currency pattern: "1,234,567".
  static std::string FormatCurrency(std::int64_t value);
  /// 15 lowercase hexadecimal characters of a new random 128-bit identifier.
  static std::string GenerateUniqueId();
  /// True for an absolute https address with a host and no spaces or control characters.
  static bool IsHttpsUrl(std::string_view text);
};

}  // namespace game
