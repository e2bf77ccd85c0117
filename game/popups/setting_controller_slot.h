// SettingControllerSlot: the chooser of the driving-control layout (0 the steering wheel,
// 1 the steer buttons, 2 tilt). It previews the chosen layout, stores it under "controller" and has
// the driving controls of the scene switch at once.
#pragma once

#include <array>

#include "engine/core/game_object.h"
#include "game/popups/setting_chooser_slot.h"

namespace game {

class SettingControllerSlot : public SettingChooserSlot {
  ENG_COMPONENT(SettingControllerSlot)
 public:
  eng::Handle<eng::GameObject> SteeringWheel;  // preview of layout 0
  eng::Handle<eng::GameObject> ButtonControl;  // preview of layout 1
  eng::Handle<eng::GameObject> TiltControl;    // preview of layout 2

 protected:
  int Count() const override { return static_cast<int>(_controlIndexArray.size()); }
  /// The stored layout (0 when never set; a value of another build is shown, and driven, as
  /// the wheel).
  int Current() const override;
  void Preview() override;
  void Apply(int index) override;

 private:
  std::array<int, 3> _controlIndexArray{0, 1, 2};
};

}  // namespace game
