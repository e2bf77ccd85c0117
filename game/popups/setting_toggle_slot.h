// SettingToggleSlot: an on/off switch of the settings popup. Its icon shows the setting's
// state; a tap flips the setting. Each slot says which setting it switches.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/framework/mono_base.h"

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
  /// False while whatever holds the setting is missing: the slot then does nothing.
  virtual bool Available() const { return true; }
  virtual bool State() const = 0;
  virtual void SetState(bool on) = 0;
};

}  // namespace game
