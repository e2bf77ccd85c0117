// A campaign unlock record kept for a future mode; nothing creates or reads it.
#pragma once

#include <cstdint>

namespace game {

struct UnlockZombieMode {
  std::int32_t campaignLevel = 0;
};

}  // namespace game
