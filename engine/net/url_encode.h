// Percent-encoding of query strings and HTML form bodies.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

/// Ordered text pairs (query parameters, form fields), kept in insertion order.
using Fields = std::vector<std::pair<std::string, std::string>>;

/// Every byte but A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex), so a value can never
/// open another parameter ("a&b=c" -> "a%26b%3Dc").
std::string PercentEncode(std::string_view text);
/// key=value pairs joined with '&', keys and values percent-encoded: the body of an
/// application/x-www-form-urlencoded POST, or a query string without its '?'.
std::string FormEncode(const Fields& fields);

}  // namespace eng::net
