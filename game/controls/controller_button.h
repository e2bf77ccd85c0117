// ControllerButton: steering with the left and right steer buttons (and the arrow keys or A and D,
// and the gamepad's stick).
#pragma once

#include "engine/core/component.h"
#include "game/controls/steer_button.h"

namespace game {

class ControllerButton : public eng::Behaviour {
  ENG_COMPONENT(ControllerButton)
 public:
  eng::Handle<SteerButton> steerLeft, steerRight;

  /// The steering keys press the buttons; steer input = right - left, or the gamepad's stick
  /// while it steers and no finger is down.
  void Update() override;
};

}  // namespace game
