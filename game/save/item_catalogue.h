// The rules shared by the three item families (cars, decorations, steering wheels): a fixed
// catalogue, and ownership, ad progress and the equipped item in the family's part of the save
// record. Every change saves the record before it returns. Callers use CarModels, DecorModels
// and SteeringModels, which name these operations as the game does.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/save/vell_save.h"
#include "game/save/watch_ads.h"

namespace game {

/// The words of one family's log lines, as in "CarModels::Buy: no car 30 in the catalogue".
struct ItemWords {
  const char* Models;     // the family's class
  const char* Item;       // one item, in lower case
  const char* EquipName;  // the family's equip operation
};

/// One family: its catalogue rows (`Rows` returns ids 0..n-1 in order), its part of the save
/// record and the equipped item's id in it, and the words of its log lines.
template <class Config, class Data, std::optional<Data> VellConfig::*Record, int Data::*CurrentId,
          const ItemWords& Words, std::vector<Config> (*Rows)()>
class ItemCatalogue {
 public:
  /// The rows; built on first use, never changed.
  static const std::vector<Config>& List() {
    static const std::vector<Config> list = Rows();
    return list;
  }
  /// The record's part of this family (created by InitData if still absent).
  static Data& GetData() {
    if (!(VellSave::VellConfig.*Record)) VellSave::InitData();
    return *(VellSave::VellConfig.*Record);
  }

  /// The row with this id; null when there is none. Valid for the whole run.
  static const Config* GetConfig(int id) {
    const std::vector<Config>& rows = List();
    auto it = std::find_if(rows.begin(), rows.end(), [id](const Config& r) { return r.Id == id; });
    return it == rows.end() ? nullptr : &*it;
  }
  /// A copy of the item's ad-progress entry; none when no ad was counted for it.
  static std::optional<game::WatchAds> GetWatchAds(int id) {
    const std::vector<game::WatchAds>& ads = GetData().AdsList;
    auto it = FindAds(ads, id);
    if (it == ads.end()) return std::nullopt;
    return *it;
  }

  /// Counts one rewarded ad toward item `id` and buys it when enough; saves once, so a crash
  /// never keeps the purchase without its ad. A new ad entry is appended after the purchase.
  static void WatchAds(int id) {
    const Config* row = GetConfig(id);
    if (!row) {
      eng::Log::Error(Where("WatchAds") + "no " + Words.Item + " " + std::to_string(id) +
                      " in the catalogue; no ad counted");
      return;
    }
    std::vector<game::WatchAds>& ads = GetData().AdsList;
    auto it = FindAds(ads, id);
    if (it != ads.end()) {
      if (++it->NumberAds >= row->NumberAds) Own(id);
    } else {
      if (row->NumberAds <= 1) Own(id);
      ads.push_back({id, 1});  // Own leaves AdsList alone
    }
    VellSave::SaveVellConfig();
  }
  /// Adds item `id` to Owners and saves. Gold is the shop's business. An owned or unknown id
  /// is refused with a log line.
  static void Buy(int id) {
    if (Own(id)) VellSave::SaveVellConfig();
  }
  static bool IsBuy(int id) {
    const std::vector<int>& owners = GetData().Owners;
    return std::find(owners.begin(), owners.end(), id) != owners.end();
  }
  /// Makes `id` the equipped item; saves. An unknown id is refused with a log line.
  static void Equip(int id) {
    if (!GetConfig(id)) {
      eng::Log::Error(Where(Words.EquipName) + "no " + Words.Item + " " + std::to_string(id) +
                      " in the catalogue");
      return;
    }
    GetData().*CurrentId = id;
    VellSave::SaveVellConfig();
  }

 private:
  // Adds `id` to Owners without saving; false, with a log line, when unknown or owned.
  static bool Own(int id) {
    if (!GetConfig(id)) {
      eng::Log::Error(Where("Buy") + "no " + Words.Item + " " + std::to_string(id) +
                      " in the catalogue");
      return false;
    }
    if (IsBuy(id)) {
      eng::Log::Warning(Where("Buy") + Words.Item + " " + std::to_string(id) +
                        " is already owned");
      return false;
    }
    GetData().Owners.push_back(id);
    return true;
  }
  static std::string Where(const char* operation) {
    return std::string(Words.Models) + "::" + operation + ": ";
  }
  template <class Ads>
  static auto FindAds(Ads& ads, int id) {
    return std::find_if(ads.begin(), ads.end(),
                        [id](const game::WatchAds& w) { return w.Id == id; });
  }
};

}  // namespace game
