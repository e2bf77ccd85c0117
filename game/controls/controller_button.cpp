#include "game/controls/controller_button.h"

#include "engine/vehicle/car_controller.h"
#include "game/controls/device_steer.h"
#include "game/controls/steer_keys.h"
#include "game/controls/steer_pad.h"
#include "game/framework/game_flow.h"

namespace game {

void ControllerButton::Update() {
  SteerButton* left = steerLeft.Get();
  SteerButton* right = steerRight.Get();
  // Keys press the buttons only when they change, so a finger on a button is not overridden.
  if (SteerKeys::Changed()) {
    if (left) left->buttonPressed = SteerKeys::LeftHeld();
    if (right) right->buttonPressed = SteerKeys::RightHeld();
  }
  eng::CarController* car = SpawnedCarPhysics();
  if (!car) return;
  if (SteerPad::Steering() && !DeviceSteer::TouchHeld())
    car->Steer = SteerPad::Stick();
  else
    car->Steer = (right ? right->inputValue : 0.0f) - (left ? left->inputValue : 0.0f);
}

}  // namespace game
