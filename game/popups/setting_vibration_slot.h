// SettingVibrationSlot: the settings switch of vibration.
#pragma once

#include "game/popups/setting_sound_manager_slot.h"

namespace game {

class SettingVibrationSlot : public SettingSoundManagerSlot {
  ENG_COMPONENT(SettingVibrationSlot)
 protected:
  bool IsOn(Tamsel::SoundManager& sound) const override;
  void SwitchOn(Tamsel::SoundManager& sound) override;
  void SwitchOff(Tamsel::SoundManager& sound) override;
};

}  // namespace game
