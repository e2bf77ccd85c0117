// The player's graphics choices: quality, render scale (fixed or automatic), fullscreen and
// the window's size. They live in the key-value store; --quality and --render-scale change
// them for one run without storing anything.
#pragma once

#include "app/command_line.h"
#include "engine/render/render_quality.h"

namespace eng {
class KeyValueStore;
}

namespace app {

struct GraphicsChoice {
  // Keys in the store. A missing or unusable value means the default, so older saves load.
  static constexpr const char* kQualityKey = "graphics_quality";           // "low" | "high"
  static constexpr const char* kRenderScaleKey = "graphics_render_scale";  // 50..100
  static constexpr const char* kAutoScaleKey = "graphics_auto_scale";      // 0 | 1
  static constexpr const char* kFullscreenKey = "window_fullscreen";       // 0 | 1
  static constexpr const char* kWindowWidthKey = "window_width";
  static constexpr const char* kWindowHeightKey = "window_height";

  eng::render::RenderQuality quality = eng::render::RenderQuality::High;
  int renderScale = eng::render::kMaxRenderScale;  // percent of each side
  bool autoScale = false;
  bool fullscreen = false;
  int windowWidth = 0, windowHeight = 0;  // 0: the default size

  /// What the store holds, with the command line's choices for this run on top. A headless
  /// run keeps its scale fixed (the same frames every run) unless --render-scale auto asks.
  static GraphicsChoice For(const eng::KeyValueStore& store, const Options& options);
  /// Stores fullscreen and the window's size (only the values that changed).
  static void StoreWindow(eng::KeyValueStore& store, bool fullscreen, int width, int height);
};

}  // namespace app
