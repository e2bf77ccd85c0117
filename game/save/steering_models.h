// The steering-wheel catalogue and the rules that change the steering wheel part of the save
// record. Every change saves the record before it returns.
#pragma once

#include <optional>
#include <vector>

#include "game/save/steering_config.h"
#include "game/save/steering_data.h"
#include "game/save/watch_ads.h"

namespace game {

class SteeringModels {
 public:
  /// The 5 rows, ids 0..4 in order; built on first use, never changed.
  static const std::vector<SteeringConfig>& SteeringList();
  /// The record's SteeringData (created by InitData if still absent).
  static game::SteeringData& GetData();

  /// The row with this id; null when there is none. Valid for the whole run.
  static const SteeringConfig* GetConfig(int id);
  /// A copy of the item's ad-progress entry; none when no ad was counted for it.
  static std::optional<game::WatchAds> GetWatchAds(int id);

  /// Counts one rewarded ad toward item `id` and buys it when enough; saves.
  static void WatchAds(int id);
  /// Adds item `id` to Owners and saves. Gold is the shop's business. An owned or unknown id
  /// is refused with a log line.
  static void Buy(int id);
  static bool IsBuy(int id);
  /// CurrentSteeringId = id; saves. An unknown id is refused with a log line.
  static void EquipSteering(int id);
};

}  // namespace game
