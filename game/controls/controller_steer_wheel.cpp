/*
 * Chooses each frame between the on-screen wheel and the keys or gamepad as the source of the
 * car's steer input, and picks the wheel's picture by the current steering id.
 */
#include "game/controls/controller_steer_wheel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/vehicle/car_controller.h"
#include "game/controls/car_steering_wheel.h"
#include "game/framework/game_flow.h"
#include "game/save/steering_models.h"

namespace game {

void ControllerSteerWheel::Change() {
  eng::ui::Image* icon = SteeringWheelIcon.Get();
  if (!icon) return;
  // With id 3 the sprite looked up is "steering_wheel_3".
  std::string name =
      "steering_wheel_" + std::to_string(SteeringModels::GetData().CurrentSteeringId);
  if (auto sprite = Atlas.GetSprite(name))
    icon->sprite = *sprite;
  else
    eng::Log::Warning("ControllerSteerWheel: the atlas '" + Atlas.name() + "' has no sprite '" +
                      name + "'; the wheel keeps its picture");
}

float ControllerSteerWheel::GetValue() const {
  return CarSteeringWheel::axis;
}

void ControllerSteerWheel::Update() {
  _devices.Update(eng::Time::deltaTime());
  // A finger on the screen gives the steering back to the wheel even while the devices are active;
  // an axis of 0.5 then steers 0.95 * 0.5 = 0.475.
  const bool devices = _devices.Active() && !DeviceSteer::TouchHeld();
  if (eng::CarController* car = SpawnedCarPhysics())
    car->Steer = devices ? _devices.Value() : SteerScale * CarSteeringWheel::axis;
}

}  // namespace game
