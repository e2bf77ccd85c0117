// ControllerAccelerator: steering by tilting the phone (layout 2). The keys and the gamepad's
// stick take over while they steer, so a tablet on a stand does not steer against them.
#pragma once

#include "engine/core/component.h"
#include "game/controls/device_steer.h"

namespace game {

class ControllerAccelerator : public eng::Behaviour {
  ENG_COMPONENT(ControllerAccelerator)
 public:
  void Init() { _inputSensitivity = 1; }

  void OnEnable() override { Init(); }
  /// Steer input = the device's sideways acceleration (g) x sensitivity.
  void Update() override;

 private:
  DeviceSteer _devices;
  float _inputSensitivity = 1;
};

}  // namespace game
