/*
 * Fills a decoration slot from its catalogue row and the saved ownership, and hands a tap to the
 * showroom, which decides what happens.
 */
#include "game/shops/decor_slot.h"

#include "game/shops/decor_showroom_ui.h"
#include "game/shops/item_shop.h"

namespace game {

void DecorSlot::Config(const game::DecorConfig& c) {
  _c = c;
  _configured = true;
  using Shop = ItemShop<DecorFamily>;
  const bool owned = Shop::IsOwned(c.Id);
  ShowItem(IconName<DecorFamily>(c.Id), !owned, owned && Shop::IsEquipped(c.Id));
}

void DecorSlot::Selected() {
  DecorShowroomUI::Instance()->Select(this);
}

}  // namespace game
