// CarSlot: a car of the catalogue in the car shop's row (and the menu's car showroom).
// Selecting it selects the car in the car shop.
#pragma once

#include "game/save/car_config.h"
#include "game/shops/item_slot.h"

namespace game {

class CarSlot : public ItemSlot {
  ENG_COMPONENT(CarSlot)
 public:
  CarSlot() = default;
  CarSlot(const CarSlot&) = default;

  /// Shows car `c`: its icon "car_" + id, the lock unless owned, the mark when equipped.
  void Config(const CarConfig& c);
  /// The car was just bought or unlocked: the lock goes and the car is equipped on screen.
  void Buy();
  const CarConfig& GetCarConfig() const { return _c; }
  int ItemId() const override { return _configured ? _c.Id : -1; }

 protected:
  void Selected() override;

 private:
  CarConfig _c;
  bool _configured = false;
};

}  // namespace game
