#include "app/display.h"

#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace app {

namespace {
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

// Headless without a screenshot: nothing is drawn.
class NullDisplay final : public Display {
 public:
  bool PumpEvents() override { return true; }
  void Present() override {}
  bool Screenshot(const std::string& path, std::string& error) override {
    error = "stuntway: no frame to save for '" + path + "'";
    return false;
  }
  float FrameSeconds() override { return 1.0f / 60.0f; }
};

// Headless with a screenshot: only the final frame is drawn, when the screenshot is taken.
class OffscreenDisplay final : public Display {
 public:
  explicit OffscreenDisplay(std::unique_ptr<eng::render::OffscreenContext> ctx)
      : _ctx(std::move(ctx)) {}
  ~OffscreenDisplay() override { eng::render::RenderSystem::Instance().Uninstall(); }
  bool PumpEvents() override { return true; }
  void Present() override {}
  bool Screenshot(const std::string& path, std::string& error) override {
    if (eng::render::SaveScreenshot(path, error)) return true;
    error = "stuntway: screenshot '" + path + "': " + error;
    return false;
  }
  float FrameSeconds() override { return 1.0f / 60.0f; }

 private:
  std::unique_ptr<eng::render::OffscreenContext> _ctx;
};

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(std::unique_ptr<eng::render::Window> w) : _window(std::move(w)) {}
  ~WindowDisplay() override { eng::render::RenderSystem::Instance().Uninstall(); }
  bool PumpEvents() override { return _window->PumpEvents(); }
  void Present() override { _window->Swap(); }
  bool Screenshot(const std::string& path, std::string& error) override {
    if (eng::render::SaveScreenshot(path, error)) return true;
    error = "stuntway: screenshot '" + path + "': " + error;
    return false;
  }
  float FrameSeconds() override { return _window->FrameSeconds(); }

 private:
  std::unique_ptr<eng::render::Window> _window;
};
}  // namespace

std::unique_ptr<Display> CreateDisplay(const Options& options, std::string& error) {
  auto& renderer = eng::render::RenderSystem::Instance();
  if (options.headless) {
    if (options.screenshotFile.empty()) return std::make_unique<NullDisplay>();
    std::string why;
    auto ctx = eng::render::OffscreenContext::Create(why);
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
  auto window = eng::render::Window::Create("Stuntway", kShotWidth, kShotHeight, error);
  if (!window) return nullptr;
  renderer.Install();
  return std::make_unique<WindowDisplay>(std::move(window));
}

}  // namespace app
