// GraphicsOptions: the graphics choices in force, quality, render scale (fixed or automatic)
// and fullscreen, and the one place that changes them. Start-up applies the stored choices
// and the command line's without storing; a choice the player makes in the game applies at
// once (renderer, window) and is stored, so the next run starts with it.
#pragma once

#include <functional>
#include <optional>

#include "engine/render/render_quality.h"
#include "engine/render/render_scale_governor.h"

namespace eng::render {

class GraphicsOptions {
 public:
  // Keys in the store. A missing or unusable value means the default, so older saves load.
  static constexpr const char* kQualityKey = "graphics_quality";           // "low" | "high"
  static constexpr const char* kRenderScaleKey = "graphics_render_scale";  // 50..100
  static constexpr const char* kAutoScaleKey = "graphics_auto_scale";      // 0 | 1
  static constexpr const char* kFullscreenKey = "window_fullscreen";       // 0 | 1

  /// The one set of the game; main thread only.
  static GraphicsOptions& Current();

  /// Sets the renderer's quality and scale, with the automatic scale starting from `percent`
  /// when `automatic`. Stores nothing.
  void Apply(RenderQuality quality, int percent, bool automatic);

  RenderQuality quality() const;
  /// The scale in force, in percent of each side (the governor's while automatic).
  int renderScale() const;
  bool autoScale() const { return _governor.has_value(); }
  /// The window's state when there is a window, else the last choice.
  bool fullscreen() const;

  /// The player's choices: each applies now and is stored.
  /// A new quality brings its own scale; a fixed scale the player picked is kept.
  void ChooseQuality(RenderQuality quality);
  /// A fixed scale (clamped to 50..100); the automatic scale stops.
  void ChooseRenderScale(int percent);
  /// The automatic scale, starting from the scale in force.
  void ChooseAutoScale();
  void ChooseFullscreen(bool on);

  /// How the window is asked and switched; without them (headless) fullscreen is only
  /// remembered and stored.
  void SetFullscreenSwitch(std::function<bool()> isOn, std::function<void(bool)> set);
  void ClearFullscreenSwitch();
  /// One frame's real duration, which the automatic scale follows.
  void FrameTime(float seconds);

  /// Back to the defaults, with no window switch (tests).
  void Reset();

 private:
  std::optional<RenderScaleGovernor> _governor;
  bool _fullscreen = false;
  std::function<bool()> _isFullscreen;
  std::function<void(bool)> _setFullscreen;
};

}  // namespace eng::render
