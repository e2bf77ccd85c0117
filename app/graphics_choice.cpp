/*
 * Merges the stored graphics settings with the options of this run, and writes window changes back
 * to the store. For() starts from defaults, takes stored values that pass their checks and lets
 * the options override them; it only reads the store.
 */
#include "app/graphics_choice.h"

#include "engine/store/key_value_store.h"

namespace app {

using eng::KeyValueStore;
namespace render = eng::render;

namespace {
bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}
// Larger than any screen: a stored size beyond it is a broken value, not a window.
constexpr int kMaxWindowSide = 16384;
constexpr int kMinWindowSide = 160;
}  // namespace

GraphicsChoice GraphicsChoice::For(const KeyValueStore& store, const Options& options) {
  GraphicsChoice g;
  g.quality =
      render::ParseQuality(store.GetString(kQualityKey)).value_or(render::RenderQuality::High);
  if (options.quality) g.quality = *options.quality;
  // The quality must be final by now, since its profile supplies the scale used when no other
  // applies.
  g.renderScale = render::ProfileOf(g.quality).renderScale;
  int stored = store.GetInt(kRenderScaleKey, 0);
  // A quality given for this run comes with its own scale unless a scale is given too.
  if (!options.quality && InRange(stored, render::kMinRenderScale, render::kMaxRenderScale))
    g.renderScale = stored;
  if (options.renderScale) g.renderScale = *options.renderScale;
  // Later lines win: a fixed scale or a headless run turns stored automatic scaling off, and
  // renderScaleAuto turns it on even then.
  g.autoScale = store.GetInt(kAutoScaleKey, 0) == 1;
  if (options.renderScale) g.autoScale = false;
  if (options.headless) g.autoScale = false;
  if (options.renderScaleAuto) g.autoScale = true;
  g.fullscreen = store.GetInt(kFullscreenKey, 0) == 1;
  int w = store.GetInt(kWindowWidthKey, 0), h = store.GetInt(kWindowHeightKey, 0);
  // Width and height count only as a pair: a stored 1280 by 100 leaves both at 0.
  if (InRange(w, kMinWindowSide, kMaxWindowSide) && InRange(h, kMinWindowSide, kMaxWindowSide)) {
    g.windowWidth = w;
    g.windowHeight = h;
  }
  return g;
}

void GraphicsChoice::StoreWindow(KeyValueStore& store, bool fullscreen, int width, int height) {
  auto put = [&](const char* key, int v) {
    // A value of another type is replaced even if GetInt reads it as `v`.
    if (store.TypeOf(key) != KeyValueStore::ValueType::Int || store.GetInt(key) != v)
      store.SetInt(key, v);
  };
  put(kFullscreenKey, fullscreen ? 1 : 0);
  if (InRange(width, kMinWindowSide, kMaxWindowSide) &&
      InRange(height, kMinWindowSide, kMaxWindowSide)) {
    put(kWindowWidthKey, width);
    put(kWindowHeightKey, height);
  }
}

}  // namespace app
