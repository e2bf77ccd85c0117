// Query strings and field lists for HTTPClientMain.
#pragma once

#include <string>
#include <vector>

#include "engine/net/url_encode.h"

namespace game {

/// Text pairs in insertion order (the order they are sent in).
using HTTPDictionary = eng::net::Fields;

class HTTPData {
 public:
  /// "?" + key=value pairs joined with '&', keys and values percent-encoded so a value cannot
  /// add parameters: (a, 1), (b, 2) gives "?a=1&b=2"; (q, "x&y") gives "?q=x%26y".
  static std::string GenerateURL(const HTTPDictionary& data);
  /// Pairs keys[i] with values[i]; extra keys or values are dropped with a warning.
  static HTTPDictionary CreateData(const std::vector<std::string>& keys, const std::vector<std::string>& values);
};

}  // namespace game
