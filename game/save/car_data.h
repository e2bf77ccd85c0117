// Car ownership and the free-car reward cycle of the save record.
#pragma once

#include <vector>

#include "engine/json/json.h"
#include "game/save/watch_ads.h"

namespace game {

struct CarData {
  int CurrentCarId = 0;
  std::vector<int> Owners;        // owned car ids, in order of acquisition
  std::vector<WatchAds> AdsList;  // at most one entry per car id
  int NumberLevel = 0;            // wins counted toward the free car, 0..3
  bool IsClaim = false;           // this cycle's free car was claimed
  bool operator==(const CarData&) const = default;
};
ENG_REFLECT(CarData, CurrentCarId, Owners, AdsList, NumberLevel, IsClaim);

}  // namespace game
