/*
 * Connects the toggle's hooks to the sound manager's music setting and requests the menu music
 * after each change.
 */
#include "game/popups/setting_music_slot.h"

#include "game/framework/sound_manager.h"
#include "game/framework/sound_utils.h"

namespace game {

bool SettingMusicSlot::IsOn(Tamsel::SoundManager& sound) const { return sound.IsMusicOn(); }

void SettingMusicSlot::SwitchOn(Tamsel::SoundManager& sound) {
  sound.MusicOn();
  // Comes after MusicOn because this request is gated by the setting.
  SoundUtils::MusicMenu();
}

void SettingMusicSlot::SwitchOff(Tamsel::SoundManager& sound) {
  sound.MusicOff();
  SoundUtils::MusicMenu();  // gated by the setting: plays nothing now
}

}  // namespace game
