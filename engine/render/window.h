// The game window: SDL2 with a GLES 3.0 context (resizable, high-DPI, vsync). F11 switches
// between the window and fullscreen.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace eng::render {

/// Sees every window event (keys, mouse, touch, sensors) before the window handles it; the
/// input module registers one. Returns a token for RemoveEventHook.
int AddEventHook(std::function<void(const SDL_Event&)> hook);
void RemoveEventHook(int token);

/// Pauses the application when the window loses focus or is minimised, or the app goes to the
/// background, and resumes it on return; other events are left alone.
void ApplyPauseEvent(const SDL_Event& e);

class Window {
 public:
  /// Opens the window, hidden until Show(), and makes its context current; null with one
  /// line in `error` (no display: the line suggests --headless).
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                        std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events (resizes the render target, pauses when minimised); false once the
  /// player closed the window.
  bool PumpEvents();
  void Swap();
  /// Real seconds since the last call (capped at 0.1 so a stall cannot jump the game ahead).
  float FrameSeconds();
  int drawableWidth() const { return _w; }
  int drawableHeight() const { return _h; }

  void Show();
  /// Size of the window when not fullscreen, in screen units (what the player dragged it to).
  void SetWindowedSize(int width, int height);
  void GetWindowedSize(int& width, int& height) const;
  /// Fullscreen on the desktop's resolution, or back to the window.
  void SetFullscreen(bool on);
  bool fullscreen() const;

 private:
  Window() = default;
  void* _window = nullptr;
  void* _context = nullptr;
  int _w = 0, _h = 0;
  int _windowedW = 0, _windowedH = 0;  // kept while fullscreen
  int _generation = 0;
  unsigned long long _lastTicks = 0;
};

}  // namespace eng::render
