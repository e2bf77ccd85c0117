// The car catalogue and the rules that change the car part of the save record, including the
// free-car reward cycle. Every change saves the record before it returns.
#pragma once

#include <vector>

#include "game/save/car_config.h"
#include "game/save/car_data.h"
#include "game/save/item_catalogue.h"

namespace game {

/// The 25 cars, ids 0..24 in order.
std::vector<CarConfig> CarRows();
inline constexpr ItemWords kCarWords{"CarModels", "car", "EquipCar"};

class CarModels : public ItemCatalogue<CarConfig, CarData, &VellConfig::CarData,
                                       &CarData::CurrentCarId, kCarWords, CarRows> {
 public:
  static const std::vector<CarConfig>& CarList() { return List(); }
  /// The record's CarData (created by InitData if still absent).
  static game::CarData& GetCarData() { return GetData(); }
  /// CurrentCarId = id; saves. An unknown id is refused with a log line.
  static void EquipCar(int id) { Equip(id); }

  /// The not-owned car whose LevelRequire is `level`; null when none (always for -1).
  static const CarConfig* GetCarConfigRequire(int level);
  /// The first not-owned car, in catalogue order, that the free-car cycle offers; null when
  /// cars 1..15 are all owned.
  static const CarConfig* GetNextFreeCar();
  /// Every catalogue car is owned.
  static bool IsFullCar();

  /// Advances the free-car counter: 1, 2, 3, then 3 until claimed, then back to 0; saves.
  static void AddNumberLevel();
  /// IsClaim = true; saves.
  static void Claim();
  /// Every not-owned car once, in a fresh random order (sorted by a random 128-bit key each).
  static std::vector<CarConfig> GetRandomCar();
};

}  // namespace game
