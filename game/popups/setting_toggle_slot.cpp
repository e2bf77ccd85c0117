#include "game/popups/setting_toggle_slot.h"

#include "game/framework/sound_manager.h"
#include "game/popups/popup_parts.h"

namespace game {

void SettingToggleSlot::Show() {
  Tamsel::SoundManager* sound = Tamsel::SoundManager::Instance();
  if (!sound) return;
  popup_parts::SetSprite(Icon, IsOn(*sound) ? OnSprite : OffSprite);
}

void SettingToggleSlot::OnClick() {
  Tamsel::SoundManager* sound = Tamsel::SoundManager::Instance();
  if (!sound) return;
  if (IsOn(*sound)) {
    popup_parts::SetSprite(Icon, OffSprite);
    SwitchOff(*sound);
  } else {
    popup_parts::SetSprite(Icon, OnSprite);
    SwitchOn(*sound);
  }
}

}  // namespace game
