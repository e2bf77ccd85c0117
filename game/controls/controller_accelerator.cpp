#include "game/controls/controller_accelerator.h"

#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "game/framework/game_flow.h"

namespace game {

void ControllerAccelerator::Update() {
  if (eng::CarController* car = SpawnedCarPhysics())
    car->Steer = eng::Input::acceleration().x * _inputSensitivity;
}

}  // namespace game
