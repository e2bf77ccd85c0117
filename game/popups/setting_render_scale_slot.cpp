/*
 * Translates between chooser positions and render scales: the fixed percentages come first in
 * rising order, and the automatic scale takes the position after them.
 */
#include "game/popups/setting_render_scale_slot.h"

#include <string>

#include "engine/render/graphics_options.h"

namespace game {

namespace {
using eng::render::kMaxRenderScale;
using eng::render::kMinRenderScale;
constexpr int kStep = 10;
// From 50 to 100 in steps of 10 this gives 50 / 10 + 1 = 6: indexes 0..5 are fixed, 6 is
// automatic.
constexpr int kFixedChoices = (kMaxRenderScale - kMinRenderScale) / kStep + 1;
}  // namespace

int SettingRenderScaleSlot::PercentOf(int index) {
  return index < kFixedChoices ? kMinRenderScale + index * kStep : 0;
}

int SettingRenderScaleSlot::Count() const {
  return kFixedChoices + 1;
}

int SettingRenderScaleSlot::Current() const {
  const auto& options = eng::render::GraphicsOptions::Current();
  if (options.autoScale()) return kFixedChoices;
  // Half a step is added so the division rounds to the nearest: 74 gives 29 / 10 = 2, shown as
  // 70%.
  return (options.renderScale() - kMinRenderScale + kStep / 2) / kStep;
}

void SettingRenderScaleSlot::Preview() {
  eng::ui::Text* t = TxtValue.Get();
  if (!t) return;
  const int percent = PercentOf(Index());
  t->text = percent ? std::to_string(percent) + "%" : "AUTO";
}

void SettingRenderScaleSlot::Apply(int index) {
  auto& options = eng::render::GraphicsOptions::Current();
  if (const int percent = PercentOf(index))
    options.ChooseRenderScale(percent);
  else
    options.ChooseAutoScale();
}

}  // namespace game
