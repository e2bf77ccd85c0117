// ControllerSteerWheel: copies the wheel's `axis` into the car's steer input every frame and
// shows the equipped steering wheel's picture. The keys and the gamepad's stick take over while
// they steer and no finger is down.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/controls/device_steer.h"
#include "game/framework/singleton_game.h"

namespace game {

class ControllerSteerWheel : public Tamsel::SingletonGame<ControllerSteerWheel> {
  ENG_COMPONENT(ControllerSteerWheel)
 public:
  static constexpr float SteerScale = 0.95f;  // steer input = SteerScale * axis

  eng::Handle<eng::ui::Image> SteeringWheelIcon;  // the wheel picture
  eng::ui::SpriteAtlas Atlas;  // "steering_wheel_" + id for every wheel of the catalogue

  /// Shows the picture of the equipped steering wheel (first frame, shop purchases).
  void Change();
  float GetValue() const;

  void Start() override { Change(); }
  void Update() override;

 private:
  DeviceSteer _devices;
};

}  // namespace game
