// SettingVibrationSlot: the settings switch of vibration.
#pragma once

#include "game/popups/setting_toggle_slot.h"

namespace game {

class SettingVibrationSlot : public SettingToggleSlot {
  ENG_COMPONENT(SettingVibrationSlot)
 protected:
  bool IsOn(Tamsel::SoundManager& sound) const override;
  void SwitchOn(Tamsel::SoundManager& sound) override;
  void SwitchOff(Tamsel::SoundManager& sound) override;
};

}  // namespace game
