// Room for remote configuration values; nothing fills or reads it yet.
#pragma once

#include <cstdint>

namespace game {

struct RemoteData {
  std::int32_t Rate = 0;
};

}  // namespace game
