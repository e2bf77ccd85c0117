// SettingFullscreenSlot: the settings switch between the window and fullscreen.
#pragma once

#include "game/popups/setting_toggle_slot.h"

namespace game {

class SettingFullscreenSlot : public SettingToggleSlot {
  ENG_COMPONENT(SettingFullscreenSlot)
 protected:
  bool State() const override;
  void SetState(bool on) override;
};

}  // namespace game
