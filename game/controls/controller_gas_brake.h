// ControllerGasBrake: the pedals. Holding the wheel (or the tutorial layer) is the one-touch
// drive: throttle in the selected gear; letting go brakes to a stop. Also the desktop keys:
// W or Up forward, S or Down reverse, R restart, P camera, H start driving, L shadows; and the
// gamepad's triggers: the right one forward, the left one reverse.
#pragma once

#include "game/controls/steer_pad.h"
#include "game/framework/singleton_game.h"

namespace eng {
class CarController;
}

namespace game {

class ControllerGasBrake : public Tamsel::SingletonGame<ControllerGasBrake> {
  ENG_COMPONENT(ControllerGasBrake)
 public:
  bool sd = false;      // the L key has switched the sun's shadows on
  bool IsMove = false;  // the one-touch drive is held

  /// true: brake 0 and drive in the gearbox's gear; false: throttle 0, full brake and handbrake.
  void Move(bool status);
  void ThrottleDown();            // brake lights off; handbrake 0; throttle 1
  void ThrottleUp();              // throttle 0
  void ReverseDown();             // brake lights off; throttle -1; handbrake 0
  void ReverseUp();               // throttle 0
  void BrakeDown();               // brake lights on; brake 1; handbrake 1
  void BrakeUp();                 // brake lights off; throttle 0; brake 0 (the handbrake stays)
  void StopGasAndBrake();         // handbrake 1; throttle 0; brake 1
  void PlayGasAndBrake();         // handbrake 0; brake 0
  void SetInputValue(float val);  // throttle `val`

  void Update() override;

 private:
  static eng::CarController* Car();
  static void BrakeLights(bool on);
  void ToggleShadows();
  SteerPad _pad;
};

}  // namespace game
