// SettingRenderScaleSlot: the chooser of the scene's render scale, 50 to 100 % of each side in
// steps of 10, or automatic (lowered while frames are slow, raised again when they fit). The
// interface stays sharp at every scale.
#pragma once

#include "engine/ui/graphic.h"
#include "game/popups/setting_chooser_slot.h"

namespace game {

class SettingRenderScaleSlot : public SettingChooserSlot {
  ENG_COMPONENT(SettingRenderScaleSlot)
 public:
  eng::Handle<eng::ui::Text> TxtValue;  // "70%" or "AUTO"

  /// The scale of choice `index`; 0 for the automatic scale (the last choice).
  static int PercentOf(int index);

 protected:
  int Count() const override;
  /// A fixed scale off the steps is shown as the nearest step.
  int Current() const override;
  void Preview() override;
  void Apply(int index) override;
};

}  // namespace game
