// SettingSoundManagerSlot: a settings switch of one of the sound manager's settings (music,
// sound effects, vibration); it does nothing while the scene has no sound manager.
#pragma once

#include "game/popups/setting_toggle_slot.h"

namespace Tamsel {
class SoundManager;
}

namespace game {

class SettingSoundManagerSlot : public SettingToggleSlot {
 protected:
  SettingSoundManagerSlot() = default;
  SettingSoundManagerSlot(const SettingSoundManagerSlot&) = default;
  virtual bool IsOn(Tamsel::SoundManager& sound) const = 0;
  virtual void SwitchOn(Tamsel::SoundManager& sound) = 0;
  virtual void SwitchOff(Tamsel::SoundManager& sound) = 0;

 private:
  bool Available() const final;
  bool State() const final;
  void SetState(bool on) final;
};

}  // namespace game
