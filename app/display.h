// Where frames go: a window, an offscreen surface (headless screenshots) or nowhere.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/graphics_choice.h"

namespace app {

class Display {
 public:
  virtual ~Display() = default;
  /// Sets the renderer's quality and scale and, for a window, its stored size and fullscreen,
  /// then shows it. Called once the key-value store is open.
  virtual void Apply(const GraphicsChoice& choice) = 0;
  /// Handles window and input events; false once the player closed the window.
  virtual bool PumpEvents() = 0;
  /// Shows the frame just rendered (swap), or nothing headless.
  virtual void Present() = 0;
  /// Writes the last rendered frame as PNG.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  /// Real seconds since the last call, for the window loop.
  virtual float FrameSeconds() = 0;
};

/// A window (not headless), an offscreen surface (headless with a screenshot), or a null
/// display. Returns null with one line in `error` when it cannot be made.
std::unique_ptr<Display> CreateDisplay(const Options& options, std::string& error);

}  // namespace app
