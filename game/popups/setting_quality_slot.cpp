/*
 * Maps the chooser's two positions to the renderer's quality setting and back.
 */
#include "game/popups/setting_quality_slot.h"

#include "engine/render/graphics_options.h"

namespace game {

namespace {
using eng::render::RenderQuality;
// Indexed by the choice, so the order must agree with Current and Preview, where 1 means High.
constexpr RenderQuality kChoices[2] = {RenderQuality::Low, RenderQuality::High};
}  // namespace

int SettingQualitySlot::Current() const {
  return eng::render::GraphicsOptions::Current().quality() == RenderQuality::High ? 1 : 0;
}

void SettingQualitySlot::Preview() {
  if (eng::ui::Text* t = TxtValue.Get()) t->text = Index() == 1 ? "HIGH" : "LOW";
}

void SettingQualitySlot::Apply(int index) {
  eng::render::GraphicsOptions::Current().ChooseQuality(kChoices[index]);
}

}  // namespace game
