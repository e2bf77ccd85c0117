// Steering-wheel ownership of the save record.
#pragma once

#include <vector>

#include "engine/json/json.h"
#include "game/save/watch_ads.h"

namespace game {

struct SteeringData {
  int CurrentSteeringId = 0;
  std::vector<int> Owners;        // owned steering-wheel ids, in order of acquisition
  std::vector<WatchAds> AdsList;  // at most one entry per steering-wheel id
  bool operator==(const SteeringData&) const = default;
};
ENG_REFLECT(SteeringData, CurrentSteeringId, Owners, AdsList);

}  // namespace game
