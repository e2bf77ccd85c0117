// SettingQualitySlot: the chooser of the graphics quality, low or high; the renderer switches
// at once and the choice is stored.
#pragma once

#include "engine/ui/graphic.h"
#include "game/popups/setting_chooser_slot.h"

namespace game {

class SettingQualitySlot : public SettingChooserSlot {
  ENG_COMPONENT(SettingQualitySlot)
 public:
  eng::Handle<eng::ui::Text> TxtValue;  // "LOW" or "HIGH"

 protected:
  int Count() const override { return 2; }
  int Current() const override;
  void Preview() override;
  void Apply(int index) override;
};

}  // namespace game
