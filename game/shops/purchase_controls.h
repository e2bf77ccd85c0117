// PurchaseControls: the buy and equip controls under a shop's slot row, filled the same way
// by every shop for the selected item: owned items show the equip button unless equipped,
// the others the price and the ad button's text.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "game/shops/item_shop.h"

namespace game {

struct PurchaseControls {
  eng::GameObject* BuyPanel = nullptr;  // price button and ad button
  eng::GameObject* Equip = nullptr;     // equip button; null for a shop without one
  eng::ui::Text* TxtGold = nullptr;     // the price
  eng::ui::Text* TxtAds = nullptr;      // "UNLOCK" or the ad progress
  bool UnlockWord = true;               // one ad reads "UNLOCK" rather than "0/1"

  template <class Family>
  void Show(int id) const {
    using Shop = ItemShop<Family>;
    if (BuyPanel) BuyPanel->SetActive(false);
    if (Equip) Equip->SetActive(false);
    if (Shop::IsOwned(id)) {
      if (Equip) Equip->SetActive(!Shop::IsEquipped(id));
      return;
    }
    if (BuyPanel) BuyPanel->SetActive(true);
    if (TxtGold) TxtGold->text = std::to_string(Shop::Price(id));
    if (TxtAds) TxtAds->text = Shop::AdLabel(id, UnlockWord);
  }
};

}  // namespace game
