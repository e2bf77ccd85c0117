/*
 * Turns key and value lists into the ordered pairs the HTTP client sends, and such pairs into a
 * query string.
 */
#include "game/ads/http_data.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

std::string HTTPData::GenerateURL(const HTTPDictionary& data) { return "?" + eng::net::FormEncode(data); }

HTTPDictionary HTTPData::CreateData(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  if (keys.size() != values.size())
    eng::Log::Warning("HTTPData::CreateData: " + std::to_string(keys.size()) + " keys but " +
                      std::to_string(values.size()) + " values; the unpaired ones are dropped");
  HTTPDictionary out;
  // The shorter list sets the count: keys a, b, c with values 1, 2 give (a, 1), (b, 2).
  for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) out.emplace_back(keys[i], values[i]);
  return out;
}

}  // namespace game
