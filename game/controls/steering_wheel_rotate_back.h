// SteeringWheelRotateBack: turns a released wheel back to centre at the wheel's spring-back
// speed, then switches itself off until the next drag ends.
#pragma once

#include "engine/core/component.h"
#include "game/controls/car_steering_wheel.h"

namespace game {

class SteeringWheelRotateBack : public eng::Behaviour {
  ENG_COMPONENT(SteeringWheelRotateBack)
 public:
  bool _isRelease = false;                      // set on the first frame
  eng::Handle<CarSteeringWheel> steeringWheel;  // the wheel whose rotation returns to 0

  void Start() override { _isRelease = true; }
  void Update() override;
};

}  // namespace game
