// The player's graphics choices: quality, render scale (fixed or automatic), fullscreen and
// the window's size. They live in the key-value store; --quality and --render-scale change
// them for one run without storing anything.
#pragma once

#include "app/command_line.h"
#include "engine/render/graphics_options.h"
#include "engine/render/render_quality.h"

namespace eng {
class KeyValueStore;
}

namespace app {

struct GraphicsChoice {
  // Keys in the store. A missing or unusable value means the default, so older saves load.
  using Keys = eng::render::GraphicsOptions;
  static constexpr const char* kQualityKey = Keys::kQualityKey;
  static constexpr const char* kRenderScaleKey = Keys::kRenderScaleKey;
  static constexpr const char* kAutoScaleKey = Keys::kAutoScaleKey;
  static constexpr const char* kFullscreenKey = Keys::kFullscreenKey;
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
