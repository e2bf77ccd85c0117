// Rules shared by the three item families (cars, decorations, steering wheels). Internal to
// game/save: callers use CarModels, DecorModels and SteeringModels.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "game/save/watch_ads.h"

namespace game::item_ownership {

/// The catalogue row with this id, or null. Rows live as long as the process.
template <class Row>
const Row* FindRow(const std::vector<Row>& rows, int id) {
  auto it = std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.Id == id; });
  return it == rows.end() ? nullptr : &*it;
}

inline std::optional<WatchAds> FindAds(const std::vector<WatchAds>& ads, int id) {
  auto it = std::find_if(ads.begin(), ads.end(), [id](const WatchAds& w) { return w.Id == id; });
  if (it == ads.end()) return std::nullopt;
  return *it;
}

inline bool Owns(const std::vector<int>& owners, int id) {
  return std::find(owners.begin(), owners.end(), id) != owners.end();
}

/// Counts one rewarded ad toward item `id`, which `needed` ads unlock, and calls `buy` when
/// that is enough. A new entry is appended after the purchase. The caller saves.
template <class BuyFn>
void CountAd(std::vector<WatchAds>& ads, int id, int needed, BuyFn&& buy) {
  auto it = std::find_if(ads.begin(), ads.end(), [id](const WatchAds& w) { return w.Id == id; });
  if (it != ads.end()) {
    bool enough = ++it->NumberAds >= needed;
    if (enough) buy();
    return;
  }
  WatchAds entry{id, 1};
  if (needed <= 1) buy();
  ads.push_back(entry);
}

}  // namespace game::item_ownership
