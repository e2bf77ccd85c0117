// A country lookup response; nothing fills or reads it yet.
#pragma once

#include <string>

#include "engine/json/json.h"

namespace VellGame {

struct GeoIP {
  std::string country;
  std::string countryCode;
};
ENG_REFLECT(GeoIP, country, countryCode);

}  // namespace VellGame
