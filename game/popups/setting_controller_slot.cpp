/*
 * Shows and changes the driving-control layout. Show reads the stored index and only previews it,
 * while both buttons go through Choose, which also saves the index and switches the scene's
 * controls.
 */
#include "game/popups/setting_controller_slot.h"

#include "game/controls/controller_layout.h"
#include "game/popups/popup_parts.h"
#include "game/save/cache_utils.h"

namespace game {

void SettingControllerSlot::Preview() {
  // All three previews go off first, so exactly one is switched on whatever was showing before.
  popup_parts::SetActive(SteeringWheel, false);
  popup_parts::SetActive(ButtonControl, false);
  popup_parts::SetActive(TiltControl, false);
  popup_parts::SetActive(_index == 2   ? TiltControl
                         : _index == 1 ? ButtonControl
                                       : SteeringWheel,
                         true);
}

void SettingControllerSlot::Show() {
  _index = CacheUtils::GetControllerIndex();
  // A stored value of another build is shown, and driven, as the wheel.
  if (_index < 0 || _index >= static_cast<int>(_controlIndexArray.size())) _index = 0;
  Preview();
}

void SettingControllerSlot::Choose(int index) {
  _index = index;
  Preview();
  CacheUtils::SetController(_index);
  ControllerLayout::ApplyToScene(_index);
}

void SettingControllerSlot::OnClickNext() {
  const int count = static_cast<int>(_controlIndexArray.size());
  // _index serves both as a position in the array and as the layout number, which works because
  // entry i holds i; reordering the array would break the stepping.
  Choose(_controlIndexArray[(_index + 1) % count]);
}

void SettingControllerSlot::OnClickPrev() {
  const int count = static_cast<int>(_controlIndexArray.size());
  Choose(_controlIndexArray[(_index + count - 1) % count]);
}

}  // namespace game
