// One row of the car catalogue.
#pragma once

namespace game {

struct CarConfig {
  int Id = 0;            // position in CarModels::CarList()
  int Gold = 0;          // price in gold
  int NumberAds = 0;     // rewarded ads that unlock it; -1: not unlockable by ads
  int LevelRequire = 0;  // MaxLevel at which the level-unlock popup offers it; -1: never offered
  bool operator==(const CarConfig&) const = default;
};

}  // namespace game
