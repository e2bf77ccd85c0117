// SettingMusicSlot: the settings switch of the music; switching it on starts the menu music again.
#pragma once

#include "game/popups/setting_toggle_slot.h"

namespace game {

class SettingMusicSlot : public SettingToggleSlot {
  ENG_COMPONENT(SettingMusicSlot)
 protected:
  bool IsOn(Tamsel::SoundManager& sound) const override;
  void SwitchOn(Tamsel::SoundManager& sound) override;
  void SwitchOff(Tamsel::SoundManager& sound) override;
};

}  // namespace game
