#include "game/controls/controller_button.h"

#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "game/framework/game_flow.h"

namespace game {

namespace {
void Keys(SteerButton* button, eng::KeyCode key) {
  if (!button) return;
  if (eng::Input::GetKeyDown(key)) button->buttonPressed = true;
  if (eng::Input::GetKeyUp(key)) button->buttonPressed = false;
}
}  // namespace

void ControllerButton::Update() {
  SteerButton* left = steerLeft.Get();
  SteerButton* right = steerRight.Get();
  Keys(left, eng::KeyCode::A);
  Keys(right, eng::KeyCode::D);
  if (eng::CarController* car = SpawnedCarPhysics())
    car->Steer = (right ? right->inputValue : 0.0f) - (left ? left->inputValue : 0.0f);
}

}  // namespace game
