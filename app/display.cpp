#include "app/display.h"

namespace app {

namespace {
class NullDisplay final : public Display {
 public:
  bool PumpEvents() override { return true; }
  void Present() override {}
  bool Screenshot(const std::string& path, std::string& error) override {
    error = "stuntway: screenshots need the renderer, which this build does not have yet";
    return false;
  }
  float FrameSeconds() override { return 1.0f / 60.0f; }
};
}  // namespace

std::unique_ptr<Display> CreateDisplay(const Options& options, std::string& error) {
  if (!options.headless) {
    error = "stuntway: this build has no window yet; run with --headless";
    return nullptr;
  }
  return std::make_unique<NullDisplay>();
}

}  // namespace app
