// A country record of a lookup response; nothing fills or reads it yet.
#pragma once

#include <string>

#include "engine/json/json.h"

namespace VellGame {

struct Country {
  std::string name;
};
ENG_REFLECT(Country, name);

}  // namespace VellGame
