// The whole save record, stored as JSON under "vellConfig".
// The game's own classes live in namespace `game`; the framework has `Tamsel`.
#pragma once

#include <optional>

#include "engine/json/json.h"
#include "game/save/car_data.h"
#include "game/save/decor_data.h"
#include "game/save/game_data.h"
#include "game/save/steering_data.h"

namespace game {

struct VellConfig {
  // Nested records are absent in a fresh record until VellSave::InitData creates them.
  std::optional<game::GameData> GameData;
  std::optional<game::CarData> CarData;
  std::optional<game::DecorData> DecorData;
  std::optional<game::SteeringData> SteeringData;
  bool IsFirst = false;  // the first-run seeding has completed
  bool operator==(const VellConfig&) const = default;
};
ENG_REFLECT(VellConfig, GameData, CarData, DecorData, SteeringData, IsFirst);

}  // namespace game
