// A GLES 3.0 context with no window (EGL surfaceless; Mesa's software rasteriser works), for
// headless screenshots, the asset generator and rendering tests.
#pragma once

#include <memory>
#include <string>

namespace eng::render {

class OffscreenContext {
 public:
  /// Makes the context current. Null with one line in `error` when no EGL device can render.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  /// Releases the renderer's GL objects, then the context.
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  /// The GL renderer's name ("llvmpipe ...").
  std::string rendererName() const;

 private:
  OffscreenContext() = default;
  // The browser build has no offscreen context and leaves them unused.
  [[maybe_unused]] void* _display = nullptr;
  [[maybe_unused]] void* _context = nullptr;
  [[maybe_unused]] int _generation = 0;
};

}  // namespace eng::render
