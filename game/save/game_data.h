// Gold and level progress of the save record.
#pragma once

#include "engine/json/json.h"

namespace game {

struct GameData {
  int Gold = 0;      // never below 0 after a change through GameModels::SetGold
  int MaxLevel = 0;  // highest unlocked level, 1..60 once seeded
  bool operator==(const GameData&) const = default;
};
ENG_REFLECT(GameData, Gold, MaxLevel);

}  // namespace game
