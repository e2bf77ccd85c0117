/*
 * Keeps no copy of the fullscreen choice: reads and writes both go straight to the current
 * GraphicsOptions.
 */
#include "game/popups/setting_fullscreen_slot.h"

#include "engine/render/graphics_options.h"

namespace game {

bool SettingFullscreenSlot::State() const {
  return eng::render::GraphicsOptions::Current().fullscreen();
}

void SettingFullscreenSlot::SetState(bool on) {
  eng::render::GraphicsOptions::Current().ChooseFullscreen(on);
}

}  // namespace game
