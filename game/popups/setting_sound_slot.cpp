/*
 * Connects the hooks of the sound manager slot to the sound-effects setting, keeping no state of
 * its own.
 */
#include "game/popups/setting_sound_slot.h"

#include "game/framework/sound_manager.h"

namespace game {

bool SettingSoundSlot::IsOn(Tamsel::SoundManager& sound) const { return sound.IsSoundOn(); }
void SettingSoundSlot::SwitchOn(Tamsel::SoundManager& sound) { sound.SoundOn(); }
void SettingSoundSlot::SwitchOff(Tamsel::SoundManager& sound) { sound.SoundOff(); }

}  // namespace game
