// The car catalogue and the rules that change the car part of the save record, including the
// free-car reward cycle. Every change saves the record before it returns.
#pragma once

#include <optional>
#include <vector>

#include "game/save/car_config.h"
#include "game/save/car_data.h"
#include "game/save/watch_ads.h"

namespace game {

class CarModels {
 public:
  /// The 25 cars, ids 0..24 in order; built on first use, never changed.
  static const std::vector<CarConfig>& CarList();
  /// The record's CarData (created by InitData if still absent).
  static game::CarData& GetCarData();

  /// The row with this id; null when there is none. Valid for the whole run.
  static const CarConfig* GetConfig(int id);
  /// A copy of the car's ad-progress entry; none when no ad was counted for it.
  static std::optional<game::WatchAds> GetWatchAds(int id);
  /// The not-owned car whose LevelRequire is `level`; null when none (always for -1).
  static const CarConfig* GetCarConfigRequire(int level);
  /// The first not-owned car, in catalogue order, that the free-car cycle offers; null when
  /// cars 1..15 are all owned.
  static const CarConfig* GetNextFreeCar();
  /// Every catalogue car is owned.
  static bool IsFullCar();

  /// Counts one rewarded ad toward car `id` and buys it when enough; saves.
  static void WatchAds(int id);
  /// Adds car `id` to Owners and saves. Gold is the shop's business. An owned or unknown id is
  /// refused with a log line.
  static void Buy(int id);
  static bool IsBuy(int id);
  /// CurrentCarId = id; saves. An unknown id is refused with a log line.
  static void EquipCar(int id);
  /// Advances the free-car counter: 1, 2, 3, then 3 until claimed, then back to 0; saves.
  static void AddNumberLevel();
  /// IsClaim = true; saves.
  static void Claim();
  /// Every not-owned car once, in a fresh random order (sorted by a random 128-bit key each).
  static std::vector<CarConfig> GetRandomCar();
};

}  // namespace game
