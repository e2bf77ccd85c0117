/*
 * Draws a setting's state as one of two sprites and flips the setting on a tap.
 */
#include "game/popups/setting_toggle_slot.h"

#include "game/popups/popup_parts.h"

namespace game {

void SettingToggleSlot::Show() {
  if (!Available()) return;
  popup_parts::SetSprite(Icon, State() ? OnSprite : OffSprite);
}

void SettingToggleSlot::OnClick() {
  if (!Available()) return;
  // Read once, before the change, so the icon and the setting receive the same value.
  const bool on = !State();
  popup_parts::SetSprite(Icon, on ? OnSprite : OffSprite);
  SetState(on);
}

}  // namespace game
