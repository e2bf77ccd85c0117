// AdsRewardID: the ids of rewarded videos. They travel through the ad flow unchanged and come
// back in the reward callback; each screen acts only on the id it asked for.
#pragma once

namespace game {

struct AdsRewardID {
  static constexpr int X3Gold = 1;                // triple the level's gold
  static constexpr int Revive = 2;                // skip the lost level
  static constexpr int ClaimCar = 3;              // the level-unlock car offer
  static constexpr int ClaimFreeCar = 4;          // the random car offer
  static constexpr int ClaimFreeCarProgress = 5;  // the full free-car bar
  static constexpr int BuyCar = 100;              // + car id
  static constexpr int BuyDecor = 200;            // + decoration id
  static constexpr int BuySteer = 300;            // + steering wheel id
};

}  // namespace game
