// DeviceSteer: the steering of the keyboard and the gamepad together, as every layout reads
// it. The stick wins over the keys while it is out of its dead zone. A layout steered by touch
// (the wheel, the steer buttons) keeps the touch while a finger is down; tilt gives way to
// keys and pad whenever they steer.
#pragma once

#include "game/controls/steer_keys.h"

namespace game {

class DeviceSteer {
 public:
  /// Advances the keys' ramps by `dt` seconds.
  void Update(float dt) { _keys.Update(dt); }
  /// A key or the stick steers (a released key until its ramp is back at 0).
  bool Active() const;
  /// Steer input, -1..1.
  float Value() const;
  /// A finger or mouse button is down on the screen.
  static bool TouchHeld();

 private:
  SteerKeys _keys;
};

}  // namespace game
