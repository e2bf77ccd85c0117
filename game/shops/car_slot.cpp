/*
 * Draws one car's icon, lock and mark, and hands selection to PopupCar.
 */
#include "game/shops/car_slot.h"

#include "game/shops/item_shop.h"
#include "game/shops/popup_car.h"

namespace game {

void CarSlot::Config(const CarConfig& c) {
  _c = c;
  _configured = true;
  using Shop = ItemShop<CarFamily>;
  ShowItem(IconName<CarFamily>(c.Id), !Shop::IsOwned(c.Id), Shop::IsEquipped(c.Id));
}

void CarSlot::Buy() {
  // Configuring the same car again re-reads ownership, so record the purchase first.
  Config(_c);
  PopupCar::Instance()->Equipped(_c.Id);
}

void CarSlot::Selected() {
  PopupCar* shop = PopupCar::Instance();
  shop->HideAllActive();
  Active(true);
  shop->ChooseCar(_c.Id);
}

}  // namespace game
