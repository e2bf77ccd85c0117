/*
 * Fetches the sound manager for each read or change and hands it to the derived slot's hooks.
 */
#include "game/popups/setting_sound_manager_slot.h"

#include "game/framework/sound_manager.h"

namespace game {

bool SettingSoundManagerSlot::Available() const {
  return Tamsel::SoundManager::Instance() != nullptr;
}

bool SettingSoundManagerSlot::State() const {
  // Needs no null check here: Show and OnClick ask Available first.
  return IsOn(*Tamsel::SoundManager::Instance());
}

void SettingSoundManagerSlot::SetState(bool on) {
  Tamsel::SoundManager& sound = *Tamsel::SoundManager::Instance();
  if (on)
    SwitchOn(sound);
  else
    SwitchOff(sound);
}

}  // namespace game
