/*
 * Checks percent-encoding byte by byte, and form bodies built from encoded pairs.
 */
#include "engine/net/url_encode.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlEncode, KeepsUnreservedAndEscapesTheRest) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},  // unreserved pass through
      {"a b", "a%20b"},
      {"x&y=z", "x%26y%3Dz"},               // cannot open another parameter
      {"?#/+%", "%3F%23%2F%2B%25"},
      {"\xC3\xA9", "%C3%A9"},                // UTF-8 bytes, upper-case hex
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::net::PercentEncode(c.in), c.out) << c.in;
}

TEST(UrlEncode, FormJoinsPairsInOrder) {
  EXPECT_EQ(eng::net::FormEncode({{"a", "1"}, {"b", "2"}}), "a=1&b=2");
  // The caller's order is kept, not sorted.
  EXPECT_EQ(eng::net::FormEncode({{"b", "2"}, {"a", "1"}}), "b=2&a=1");
  // Keys and values are encoded before joining, so only real separators stay bare, and a space
  // becomes %20, not +.
  EXPECT_EQ(eng::net::FormEncode({{"k y", "v&w=1"}}), "k%20y=v%26w%3D1");
  EXPECT_EQ(eng::net::FormEncode({}), "");
}

}  // namespace
