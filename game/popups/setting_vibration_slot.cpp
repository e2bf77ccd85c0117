/*
 * Connects the hooks of the sound manager slot to the vibration setting; reading and switching go
 * straight to the manager.
 */
#include "game/popups/setting_vibration_slot.h"

#include "game/framework/sound_manager.h"

namespace game {

bool SettingVibrationSlot::IsOn(Tamsel::SoundManager& sound) const {
  return sound.IsVibrationOn();
}
void SettingVibrationSlot::SwitchOn(Tamsel::SoundManager& sound) { sound.VibrationOn(); }
void SettingVibrationSlot::SwitchOff(Tamsel::SoundManager& sound) { sound.VibrationOff(); }

}  // namespace game
