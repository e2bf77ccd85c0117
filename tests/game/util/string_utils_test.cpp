/*
 * Pins down the texts StringUtils produces for durations, currency and ids, and which addresses it
 * accepts. The calls are static and share no fixture, so each test stands alone.
 */
#include "game/util/string_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using game::StringUtils;

TEST(StringUtils, DurationFieldsAreFieldsNotTotals) {
  // 3725 s, with a different value in each field, so a swapped field would show.
  constexpr int hms = 3600 + 2 * 60 + 5;
  EXPECT_EQ(StringUtils::ConvertSecondTo_H_M_S(hms), "01:02:05");
  EXPECT_EQ(StringUtils::ConvertSecondTo_M_S(hms), "02:05") << "the hour is dropped";
  // The hour field wraps at 24: 25 h leaves 1.
  EXPECT_EQ(StringUtils::ConvertSecondTo_H_M_S(25 * 3600 + 1), "01:00:01") << "the day is dropped";
  EXPECT_EQ(StringUtils::ConvertSecondTo_M_S_MS(61.5f), "01:01:500");
  EXPECT_EQ(StringUtils::ConvertSecondTo_D_H_M_S(86400 + 3600 + 60 + 1), "01:01:01:01");
  // Days lead the text, so they neither wrap nor get cut to two digits.
  EXPECT_EQ(StringUtils::ConvertSecondTo_D_H_M_S(100 * 86400.0f), "100:00:00:00");
  EXPECT_EQ(StringUtils::ConvertSecondTo_M(hms), "00:02");
  EXPECT_EQ(StringUtils::ConvertSecondTo_S(hms), "05");
  EXPECT_EQ(StringUtils::ConvertSecondTo_M_S_MS(0.0004f), "00:00:000") << "rounded to the ms";
  // Rounding comes before the split into fields: 59.9996 s becomes 60000 ms and carries into the
  // minute, where splitting first would leave 59 s and 1000 ms.
  EXPECT_EQ(StringUtils::ConvertSecondTo_M_S_MS(59.9996f), "01:00:000");
}

TEST(StringUtils, NegativeAndNonFiniteDurationsStayReadable) {
  EXPECT_EQ(StringUtils::ConvertSecondTo_M_S(-1), "-00:01");
  EXPECT_EQ(StringUtils::ConvertSecondTo_S(NAN), "00");
  EXPECT_EQ(StringUtils::ConvertSecondTo_D_H_M_S(INFINITY).substr(0, 1), "0");
}

TEST(StringUtils, CurrencyHasThousandsSeparators) {
  EXPECT_STREQ(StringUtils::Currency, "#,##0");
  EXPECT_EQ(StringUtils::FormatCurrency(0), "0");
  EXPECT_EQ(StringUtils::FormatCurrency(999), "999");
  EXPECT_EQ(StringUtils::FormatCurrency(1000), "1,000");
  EXPECT_EQ(StringUtils::FormatCurrency(-1234567), "-1,234,567");
  // This value has no positive int64_t counterpart, so negating it in that type before grouping
  // would overflow.
  EXPECT_EQ(StringUtils::FormatCurrency(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(StringUtils, UniqueIdsAreFifteenLowercaseHexCharactersEachNew) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string id = StringUtils::GenerateUniqueId();
    ASSERT_EQ(id.size(), 15u) << id;
    for (char c : id) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
    // The set refuses a duplicate, which makes second false.
    EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
  }
}

// The scheme must be lowercase and start at the first character, a host must follow it, and a
// space or line break rejects the text.
TEST(StringUtils, OnlyAbsoluteHttpsAddressesPass) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"https://store.example.com/apps/stuntway", true},
      {"https://store.example.com/app?id=1&x=$(id);`ls`", true},  // one argument, never a shell
      {"http://store.example.com/", false},
      {"HTTPS://store.example.com/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://host/with space", false},
      {"https://host/\nnext", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"-https://host", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtils::IsHttpsUrl(c.text), c.ok) << c.text;
}

}  // namespace
