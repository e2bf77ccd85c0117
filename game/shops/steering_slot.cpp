/*
 * Draws a wheel's lock and equipped mark from the ownership state and passes purchases and choices
 * on to the wheel popup.
 */
#include "game/shops/steering_slot.h"

#include "game/shops/item_shop.h"
#include "game/shops/popup_steering_wheel.h"

namespace game {

void SteeringSlot::Config(const SteeringConfig& c) {
  _c = c;
  _configured = true;
  using Shop = ItemShop<SteeringFamily>;
  const bool owned = Shop::IsOwned(c.Id);
  ShowItem(IconName<SteeringFamily>(c.Id), !owned, owned && Shop::IsEquipped(c.Id));
}

void SteeringSlot::Buy() {
  // Reads ownership again, so the purchase must be recorded before this runs.
  Config(_c);
  PopupSteeringWheel::Instance()->Equipped(_c.Id);
}

void SteeringSlot::Selected() {
  PopupSteeringWheel* shop = PopupSteeringWheel::Instance();
  shop->HideAllActive();
  Active(true);
  shop->Choose(_c.Id);
}

}  // namespace game
