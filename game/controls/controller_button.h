// ControllerButton: steering with the left and right steer buttons (and the keys A and D).
#pragma once

#include "engine/core/component.h"
#include "game/controls/steer_button.h"

namespace game {

class ControllerButton : public eng::Behaviour {
  ENG_COMPONENT(ControllerButton)
 public:
  eng::Handle<SteerButton> steerLeft, steerRight;

  /// Keys A and D press the buttons; steer input = right - left.
  void Update() override;
};

}  // namespace game
