/*
 * Gives the stick priority over the ramped keys: Active and Value both test SteerPad::Steering
 * first, so they agree on the source.
 */
#include "game/controls/device_steer.h"

#include "engine/input/input.h"
#include "game/controls/steer_pad.h"

namespace game {

bool DeviceSteer::Active() const {
  return SteerPad::Steering() || _keys.Active();
}

float DeviceSteer::Value() const {
  return SteerPad::Steering() ? SteerPad::Stick() : _keys.Value();
}

bool DeviceSteer::TouchHeld() {
  return !eng::Input::PressedPointers().empty();
}

}  // namespace game
