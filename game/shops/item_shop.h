// ItemShop: the purchase rules the car, steering-wheel and decoration shops share. A purchase
// takes the price and grants (and equips) the item in one write of the record, so a kill in
// the middle leaves either the old record or the new one; an owned item is never sold twice.
#pragma once

#include <optional>
#include <string>

#include "game/popups/gold_ui.h"
#include "game/popups/popup_confirm.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"
#include "game/shops/item_family.h"

namespace game {

/// The shops' notice when the balance is below the price.
inline constexpr const char* NoticeTitle = "NOTICE";
inline constexpr const char* NotEnoughGold = "NOT ENOUGH GOLD";

template <class Family>
class ItemShop {
  using Models = typename Family::Models;

 public:
  static bool IsOwned(int id) { return Models::IsBuy(id); }
  static bool IsEquipped(int id) { return Family::Equipped() == id; }
  static int Price(int id) {
    const auto* row = Models::GetConfig(id);
    return row ? row->Gold : 0;
  }
  static int AdsNeeded(int id) {
    const auto* row = Models::GetConfig(id);
    return row ? row->NumberAds : -1;
  }
  static int RewardId(int id) { return Family::RewardBase + id; }

  /// The ad button's text: "UNLOCK" for an item that one ad unlocks (when `unlockWord`),
  /// otherwise the ads watched and needed, "k/N" ("0/N" before the first).
  static std::string AdLabel(int id, bool unlockWord) {
    const int needed = AdsNeeded(id);
    if (unlockWord && needed == 1) return "UNLOCK";
    std::optional<WatchAds> watched = Models::GetWatchAds(id);
    return std::to_string(watched ? watched->NumberAds : 0) + "/" + std::to_string(needed);
  }

  /// Buys item `id` with gold and, when `equip`, equips it. Refused (false, nothing changes)
  /// when the item is unknown or owned already, or, with the "NOT ENOUGH GOLD" notice, when
  /// the balance is below the price; a balance equal to the price is enough.
  static bool BuyWithGold(int id, bool equip) {
    if (!Models::GetConfig(id) || IsOwned(id)) return false;
    const int price = Price(id);
    if (GameModels::GetGameData().Gold < price) {
      PopupConfirm::Instance()->Show(NoticeTitle, NotEnoughGold, nullptr, nullptr)->HideNo();
      return false;
    }
    VellSave::Batch oneWrite;
    GoldUI::Instance()->UpdateGold(-price);
    Grant(id, equip);
    return true;
  }

  /// Counts one rewarded ad toward item `id`; true when that made it owned (then equipped
  /// when `equip`). An owned or unknown item counts nothing.
  static bool CountAd(int id, bool equip) {
    if (!Models::GetConfig(id) || IsOwned(id)) return false;
    VellSave::Batch oneWrite;
    Models::WatchAds(id);
    if (!IsOwned(id)) return false;
    if (equip) Family::Equip(id);
    return true;
  }

  /// Gives item `id` without a price (a reward) and, when `equip`, equips it; one write.
  /// False when it was owned already (then it is only equipped).
  static bool Grant(int id, bool equip) {
    VellSave::Batch oneWrite;
    const bool granted = !IsOwned(id);
    if (granted) Models::Buy(id);
    if (equip) Family::Equip(id);
    return granted;
  }
};

}  // namespace game
