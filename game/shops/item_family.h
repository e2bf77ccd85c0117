// The three item families as the shops see them: the family's models, the reward id its ads
// are asked for with, its icon names, and its equipped item.
#pragma once

#include <string>

#include "game/ads/ads_reward_id.h"
#include "game/save/car_models.h"
#include "game/save/decor_models.h"
#include "game/save/steering_models.h"

namespace game {

struct CarFamily {
  using Models = CarModels;
  using Config = CarConfig;
  static constexpr int RewardBase = AdsRewardID::BuyCar;
  static constexpr const char* SpritePrefix = "car_";
  static int Equipped() { return CarModels::GetCarData().CurrentCarId; }
  static void Equip(int id) { CarModels::EquipCar(id); }
};

struct SteeringFamily {
  using Models = SteeringModels;
  using Config = SteeringConfig;
  static constexpr int RewardBase = AdsRewardID::BuySteer;
  static constexpr const char* SpritePrefix = "steering_wheel_";
  static int Equipped() { return SteeringModels::GetData().CurrentSteeringId; }
  static void Equip(int id) { SteeringModels::EquipSteering(id); }
};

struct DecorFamily {
  using Models = DecorModels;
  using Config = DecorConfig;
  static constexpr int RewardBase = AdsRewardID::BuyDecor;
  static constexpr const char* SpritePrefix = "cs_";
  static int Equipped() { return DecorModels::GetData().CurrentDecorId; }
  static void Equip(int id) { DecorModels::EquipDecor(id); }
};

/// The icon sprite name of item `id` of a family ("car_3").
template <class Family>
std::string IconName(int id) {
  return Family::SpritePrefix + std::to_string(id);
}

}  // namespace game
