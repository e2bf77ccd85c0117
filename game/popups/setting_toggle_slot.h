// SettingToggleSlot: an on/off switch of the settings popup. Its icon shows the setting's
// state; a tap flips the setting. The music, sound and vibration slots say which setting.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/framework/mono_base.h"

namespace Tamsel {
class SoundManager;
}

namespace game {

class SettingToggleSlot : public Tamsel::MonoBase {
 public:
  eng::Handle<eng::ui::Image> Icon;
  eng::ui::Sprite OnSprite;
  eng::ui::Sprite OffSprite;

  /// The icon of the setting's state.
  void Show();
  /// Switches the setting off when on, on when off, and shows it.
  void OnClick();

 protected:
  SettingToggleSlot() = default;
  SettingToggleSlot(const SettingToggleSlot&) = default;
  virtual bool IsOn(Tamsel::SoundManager& sound) const = 0;
  virtual void SwitchOn(Tamsel::SoundManager& sound) = 0;
  virtual void SwitchOff(Tamsel::SoundManager& sound) = 0;
};

}  // namespace game
