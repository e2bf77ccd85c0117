#include "app/display.h"

#include <chrono>
#include <optional>

#include "engine/render/offscreen_context.h"
#include "engine/render/render_scale_governor.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/store/key_value_store.h"

namespace app {

namespace {
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

namespace render = eng::render;

// Quality and scale of the renderer; with automatic scale, the governor moves the scale by
// the frame times it is fed.
class RenderChoice {
 public:
  void Apply(const GraphicsChoice& g) {
    auto& rs = render::RenderSystem::Instance();
    rs.SetQuality(g.quality);
    rs.SetRenderScale(g.renderScale);
    if (g.autoScale)
      _governor.emplace(g.renderScale);
    else
      _governor.reset();
  }
  bool automatic() const { return _governor.has_value(); }
  void Frame(float seconds) {
    if (_governor && _governor->Feed(seconds))
      render::RenderSystem::Instance().SetRenderScale(_governor->percent());
  }

 private:
  std::optional<render::RenderScaleGovernor> _governor;
};

// Headless without a screenshot: nothing is drawn.
class NullDisplay final : public Display {
 public:
  void Apply(const GraphicsChoice&) override {}
  bool PumpEvents() override { return true; }
  void Present() override {}
  bool Screenshot(const std::string& path, std::string& error) override {
    error = "stuntway: no frame to save for '" + path + "'";
    return false;
  }
  float FrameSeconds() override { return 1.0f / 60.0f; }
};

// Headless with a screenshot: only the final frame is drawn, when the screenshot is taken;
// with automatic scale every frame is drawn and timed.
class OffscreenDisplay final : public Display {
 public:
  explicit OffscreenDisplay(std::unique_ptr<render::OffscreenContext> ctx) : _ctx(std::move(ctx)) {}
  ~OffscreenDisplay() override { render::RenderSystem::Instance().Uninstall(); }
  void Apply(const GraphicsChoice& g) override {
    _render.Apply(g);
    if (_render.automatic()) render::RenderSystem::Instance().Install();
    _last = Clock::now();
  }
  bool PumpEvents() override { return true; }
  void Present() override {
    auto now = Clock::now();
    _render.Frame(std::chrono::duration<float>(now - _last).count());
    _last = now;
  }
  bool Screenshot(const std::string& path, std::string& error) override {
    if (render::SaveScreenshot(path, error)) return true;
    error = "stuntway: screenshot '" + path + "': " + error;
    return false;
  }
  float FrameSeconds() override { return 1.0f / 60.0f; }

 private:
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<render::OffscreenContext> _ctx;
  RenderChoice _render;
  Clock::time_point _last = Clock::now();
};

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(std::unique_ptr<render::Window> w) : _window(std::move(w)) {}
  ~WindowDisplay() override {
    if (_applied) StoreWindow(true);
    render::RenderSystem::Instance().Uninstall();
  }
  void Apply(const GraphicsChoice& g) override {
    _render.Apply(g);
    if (g.windowWidth > 0) _window->SetWindowedSize(g.windowWidth, g.windowHeight);
    _window->SetFullscreen(g.fullscreen);
    _window->Show();
    // What the store holds now; only the player's changes are written.
    _full = _window->fullscreen();
    _window->GetWindowedSize(_w, _h);
    _applied = true;
  }
  bool PumpEvents() override {
    bool open = _window->PumpEvents();
    if (_applied) StoreWindow(false);
    return open;
  }
  void Present() override { _window->Swap(); }
  bool Screenshot(const std::string& path, std::string& error) override {
    if (render::SaveScreenshot(path, error)) return true;
    error = "stuntway: screenshot '" + path + "': " + error;
    return false;
  }
  float FrameSeconds() override {
    float s = _window->FrameSeconds();
    _render.Frame(s);
    return s;
  }

 private:
  // Fullscreen is stored when it changes; a new size once it has held for half a second, so
  // dragging the window's edge is not a stream of writes.
  void StoreWindow(bool now) {
    bool full = _window->fullscreen();
    int w = 0, h = 0;
    _window->GetWindowedSize(w, h);
    auto t = std::chrono::steady_clock::now();
    if (full != _full || w != _w || h != _h) {
      if (full != _full) now = true;
      _full = full;
      _w = w;
      _h = h;
      _changedAt = t;
      _pending = true;
    }
    if (_pending && (now || t - _changedAt > std::chrono::milliseconds(500))) {
      GraphicsChoice::StoreWindow(eng::KeyValueStore::Main(), _full, _w, _h);
      _pending = false;
    }
  }

  std::unique_ptr<render::Window> _window;
  RenderChoice _render;
  bool _applied = false;
  bool _full = false, _pending = false;
  int _w = 0, _h = 0;
  std::chrono::steady_clock::time_point _changedAt;
};
}  // namespace

std::unique_ptr<Display> CreateDisplay(const Options& options, std::string& error) {
  auto& renderer = render::RenderSystem::Instance();
  if (options.headless) {
    if (options.screenshotFile.empty()) return std::make_unique<NullDisplay>();
    std::string why;
    auto ctx = render::OffscreenContext::Create(why);
    if (!ctx) {
      error = "stuntway: --screenshot: " + why;
      return nullptr;
    }
    if (!renderer.SetOffscreenTarget(kShotWidth, kShotHeight, why)) {
      error = "stuntway: --screenshot: " + why;
      return nullptr;
    }
    // Not in the frame loop: nobody sees the frames before the last.
    return std::make_unique<OffscreenDisplay>(std::move(ctx));
  }
  auto window = render::Window::Create("Stuntway", kShotWidth, kShotHeight, error);
  if (!window) return nullptr;
  renderer.Install();
  return std::make_unique<WindowDisplay>(std::move(window));
}

}  // namespace app
