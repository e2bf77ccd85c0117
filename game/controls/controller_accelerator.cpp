#include "game/controls/controller_accelerator.h"

#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "game/core/game_manager.h"

namespace game {

void ControllerAccelerator::Update() {
  if (eng::CarController* car = GameManager::Instance()->CarPhysics.Get())
    car->Steer = eng::Input::acceleration().x * _inputSensitivity;
}

}  // namespace game
