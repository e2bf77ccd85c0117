/*
 * Writes the car's steer input every frame, from the keys or gamepad while they are active and
 * otherwise from the tilt.
 */
#include "game/controls/controller_accelerator.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "game/framework/game_flow.h"

namespace game {

void ControllerAccelerator::Update() {
  // Stepped even while there is no car, and before Active() and Value() are read.
  _devices.Update(eng::Time::deltaTime());
  if (eng::CarController* car = SpawnedCarPhysics())
    car->Steer =
        _devices.Active() ? _devices.Value() : eng::Input::acceleration().x * _inputSensitivity;
}

}  // namespace game
