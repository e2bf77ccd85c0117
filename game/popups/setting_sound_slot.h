// SettingSoundSlot: the settings switch of the sound effects.
#pragma once

#include "game/popups/setting_sound_manager_slot.h"

namespace game {

class SettingSoundSlot : public SettingSoundManagerSlot {
  ENG_COMPONENT(SettingSoundSlot)
 protected:
  bool IsOn(Tamsel::SoundManager& sound) const override;
  void SwitchOn(Tamsel::SoundManager& sound) override;
  void SwitchOff(Tamsel::SoundManager& sound) override;
};

}  // namespace game
