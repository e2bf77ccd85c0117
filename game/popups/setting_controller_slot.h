// SettingControllerSlot: the chooser of the driving-control layout (0 the steering wheel,
// 1 the steer buttons, 2 tilt). It previews the chosen layout, stores it under "controller" and has
// the driving controls of the scene switch at once.
#pragma once

#include <array>

#include "engine/core/game_object.h"
#include "game/framework/mono_base.h"

namespace game {

class SettingControllerSlot : public Tamsel::MonoBase {
  ENG_COMPONENT(SettingControllerSlot)
 public:
  eng::Handle<eng::GameObject> SteeringWheel;  // preview of layout 0
  eng::Handle<eng::GameObject> ButtonControl;  // preview of layout 1
  eng::Handle<eng::GameObject> TiltControl;    // preview of layout 2

  /// Previews the stored layout (0 when never set).
  void Show();
  void OnClickNext();
  void OnClickPrev();

  int Index() const { return _index; }

 private:
  /// Previews, stores and applies `index`.
  void Choose(int index);
  void Preview();
  std::array<int, 3> _controlIndexArray{0, 1, 2};
  int _index = 0;
};

}  // namespace game
