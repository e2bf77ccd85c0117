// SteeringSlot: a steering wheel of the catalogue in the steering-wheel shop's row.
#pragma once

#include "game/save/steering_config.h"
#include "game/shops/item_slot.h"

namespace game {

class SteeringSlot : public ItemSlot {
  ENG_COMPONENT(SteeringSlot)
 public:
  SteeringSlot() = default;
  SteeringSlot(const SteeringSlot&) = default;

  /// Shows wheel `c`: icon "steering_wheel_" + id, the lock unless owned, else the equipped
  /// mark when it is the equipped wheel.
  void Config(const SteeringConfig& c);
  /// The wheel was just bought or unlocked: the lock goes and it is equipped on screen.
  void Buy();
  const SteeringConfig& GetSteeringConfig() const { return _c; }
  int ItemId() const override { return _configured ? _c.Id : -1; }

 protected:
  void Selected() override;

 private:
  SteeringConfig _c;
  bool _configured = false;
};

}  // namespace game
