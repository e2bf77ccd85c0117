// ControllerAccelerator: steering by tilting the phone.
#pragma once

#include "engine/core/component.h"

namespace game {

class ControllerAccelerator : public eng::Behaviour {
  ENG_COMPONENT(ControllerAccelerator)
 public:
  void Init() { _inputSensitivity = 1; }

  void OnEnable() override { Init(); }
  /// Steer input = the device's sideways acceleration (g) x sensitivity.
  void Update() override;

 private:
  float _inputSensitivity = 1;
};

}  // namespace game
