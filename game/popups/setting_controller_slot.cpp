#include "game/popups/setting_controller_slot.h"

#include "game/controls/controller_layout.h"
#include "game/popups/popup_parts.h"
#include "game/save/cache_utils.h"

namespace game {

int SettingControllerSlot::Current() const {
  return CacheUtils::GetControllerIndex();
}

void SettingControllerSlot::Preview() {
  const int layout = _controlIndexArray[static_cast<std::size_t>(Index())];
  popup_parts::SetActive(SteeringWheel, false);
  popup_parts::SetActive(ButtonControl, false);
  popup_parts::SetActive(TiltControl, false);
  popup_parts::SetActive(layout == 2   ? TiltControl
                         : layout == 1 ? ButtonControl
                                       : SteeringWheel,
                         true);
}

void SettingControllerSlot::Apply(int index) {
  const int layout = _controlIndexArray[static_cast<std::size_t>(index)];
  CacheUtils::SetController(layout);
  ControllerLayout::ApplyToScene(layout);
}

}  // namespace game
