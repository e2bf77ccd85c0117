// ControllerLayout: shows the driving controls of the chosen layout (the "controller"
// setting: 0 the steering wheel, 1 the steer buttons, 2 tilt with a gas pedal) and switches
// them at once when the settings change it.
#pragma once

#include "engine/core/game_object.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/framework/mono_base.h"

namespace game {

class ControllerLayout : public Tamsel::MonoBase {
  ENG_COMPONENT(ControllerLayout)
 public:
  static constexpr int Wheel = 0, Buttons = 1, Tilt = 2;
  static constexpr int Count = 3;

  eng::Handle<eng::GameObject> SteeringWheel;  // layout 0
  eng::Handle<eng::GameObject> SteerButtons;   // layout 1
  eng::Handle<eng::GameObject> TiltControls;   // layout 2
  // The wheel's copy into the steer input; idle with the buttons, which steer themselves.
  eng::Handle<ControllerSteerWheel> SteerCopy;

  /// Shows `layout`; an unknown one is logged and shows the wheel.
  void Apply(int layout);
  int Layout() const { return _layout; }
  /// Applies `layout` to the controls of the loaded scene, if it has any.
  static void ApplyToScene(int layout);

 private:
  int _layout = Wheel;
};

}  // namespace game
