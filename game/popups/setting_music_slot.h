// SettingMusicSlot: the settings switch of the music; switching it on starts the menu music again.
#pragma once

#include "game/popups/setting_sound_manager_slot.h"

namespace game {

class SettingMusicSlot : public SettingSoundManagerSlot {
  ENG_COMPONENT(SettingMusicSlot)
 protected:
  bool IsOn(Tamsel::SoundManager& sound) const override;
  void SwitchOn(Tamsel::SoundManager& sound) override;
  void SwitchOff(Tamsel::SoundManager& sound) override;
};

}  // namespace game
