/*
 * Applies graphics settings to the render system and remembers the ones the player picks. The
 * Choose methods save to the key-value store as well as changing the running state, while Apply
 * and Reset change only the running state. Quality and scale are read back from RenderSystem. With
 * automatic scaling on, a governor exists, and FrameTime feeds it and passes on its new scale.
 */
#include "engine/render/graphics_options.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"

namespace eng::render {

GraphicsOptions& GraphicsOptions::Current() {
  static GraphicsOptions options;
  return options;
}

void GraphicsOptions::Apply(RenderQuality quality, int percent, bool automatic) {
  RenderSystem& rs = RenderSystem::Instance();
  rs.SetQuality(quality);
  rs.SetRenderScale(percent);
  if (automatic)
    _governor.emplace(rs.renderScale());
  else
    _governor.reset();
}

RenderQuality GraphicsOptions::quality() const {
  return RenderSystem::Instance().quality();
}

int GraphicsOptions::renderScale() const {
  return RenderSystem::Instance().renderScale();
}

bool GraphicsOptions::fullscreen() const {
  // Asks the window when a switch is set; otherwise answers with the last choice.
  return _isFullscreen ? _isFullscreen() : _fullscreen;
}

void GraphicsOptions::ChooseQuality(RenderQuality quality) {
  KeyValueStore& store = KeyValueStore::Main();
  store.SetString(kQualityKey, QualityName(quality));
  // A scale the player picked survives a change of quality; without one, the new quality's own
  // scale is used.
  const bool pickedScale = store.HasKey(kRenderScaleKey);
  const int percent = pickedScale ? renderScale() : ProfileOf(quality).renderScale;
  Apply(quality, percent, autoScale());
}

void GraphicsOptions::ChooseRenderScale(int percent) {
  percent = std::clamp(percent, kMinRenderScale, kMaxRenderScale);
  KeyValueStore& store = KeyValueStore::Main();
  store.SetInt(kRenderScaleKey, percent);
  // Picking a scale by hand ends automatic scaling, or the governor would soon change it again.
  store.SetInt(kAutoScaleKey, 0);
  Apply(quality(), percent, false);
}

void GraphicsOptions::ChooseAutoScale() {
  KeyValueStore::Main().SetInt(kAutoScaleKey, 1);
  Apply(quality(), renderScale(), true);
}

void GraphicsOptions::ChooseFullscreen(bool on) {
  _fullscreen = on;
  if (_setFullscreen) _setFullscreen(on);
  KeyValueStore::Main().SetInt(kFullscreenKey, on ? 1 : 0);
}

void GraphicsOptions::SetFullscreenSwitch(std::function<bool()> isOn,
                                          std::function<void(bool)> set) {
  _isFullscreen = std::move(isOn);
  _setFullscreen = std::move(set);
}

void GraphicsOptions::ClearFullscreenSwitch() {
  _isFullscreen = nullptr;
  _setFullscreen = nullptr;
}

void GraphicsOptions::FrameTime(float seconds) {
  if (_governor && _governor->Feed(seconds))
    RenderSystem::Instance().SetRenderScale(_governor->percent());
}

// The switch is cleared first, so the window is not touched.
void GraphicsOptions::Reset() {
  ClearFullscreenSwitch();
  _fullscreen = false;
  Apply(RenderQuality::High, ProfileOf(RenderQuality::High).renderScale, false);
}

}  // namespace eng::render
