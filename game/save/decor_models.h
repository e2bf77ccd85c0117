// The car-decoration catalogue and the rules that change the decoration part of the save record.
// Every change saves the record before it returns.
#pragma once

#include <optional>
#include <vector>

#include "game/save/decor_config.h"
#include "game/save/decor_data.h"
#include "game/save/watch_ads.h"

namespace game {

class DecorModels {
 public:
  /// The 34 rows, ids 0..33 in order; built on first use, never changed.
  static const std::vector<DecorConfig>& DecorList();
  /// The record's DecorData (created by InitData if still absent).
  static game::DecorData& GetData();

  /// The row with this id; null when there is none. Valid for the whole run.
  static const DecorConfig* GetConfig(int id);
  /// A copy of the item's ad-progress entry; none when no ad was counted for it.
  static std::optional<game::WatchAds> GetWatchAds(int id);

  /// Counts one rewarded ad toward item `id` and buys it when enough; saves.
  static void WatchAds(int id);
  /// Adds item `id` to Owners and saves. Gold is the shop's business. An owned or unknown id
  /// is refused with a log line.
  static void Buy(int id);
  static bool IsBuy(int id);
  /// CurrentDecorId = id; saves. An unknown id is refused with a log line.
  static void EquipDecor(int id);
};

}  // namespace game
