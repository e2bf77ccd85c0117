/*
 * Opens the SDL window with its GLES context, handles its events and closes it again. Create goes
 * through display check, SDL start, window and context in that order, and a failure undoes the
 * steps already taken and returns null with a message. PumpEvents hands each event to the
 * registered hooks, then to ApplyPauseEvent, then to the window's own handling. A generation
 * number ties the graphics resources to the context they were made in, which the destructor checks
 * before releasing them.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/detail/gl.h"
#include "engine/render/render_system.h"
#include "engine/sdk/sdl_library.h"

namespace eng::render {

namespace {
// A local static is built on first use, so hooks can be added during static initialization. The
// map is ordered by token, so hooks run in the order they were added.
std::map<int, std::function<void(const SDL_Event&)>>& Hooks() {
  static std::map<int, std::function<void(const SDL_Event&)>> hooks;
  return hooks;
}
// Tokens only count up and start at 1, so an old token does not match a newer hook.
int g_nextHook = 1;
}  // namespace

int AddEventHook(std::function<void(const SDL_Event&)> hook) {
  int token = g_nextHook++;
  Hooks()[token] = std::move(hook);
  return token;
}

void RemoveEventHook(int token) {
  Hooks().erase(token);
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       std::string& error) {
#ifndef __EMSCRIPTEN__  // the page's canvas is always there
  // A variable that is set but empty counts as missing.
  const char* x11 = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wl || !*wl)) {
    error =
        "stuntway: no display to open a window on ($DISPLAY and $WAYLAND_DISPLAY are unset); run "
        "with --headless";
    return nullptr;
  }
#endif
  std::string why;
  const SdlLibrary* lib = LoadSdl(why);
  if (!lib) {
    error = "stuntway: cannot open a window (" + why + "); run with --headless";
    return nullptr;
  }
  const SdlLibrary& sdl = *lib;
#ifndef __EMSCRIPTEN__
  // EGL on X11 too, so the context is GLES like on the phone.
  sdl.SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  sdl.SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (sdl.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error =
        std::string("stuntway: cannot open a window (") + sdl.GetError() + "); run with --headless";
    return nullptr;
  }
  // A display that does not answer makes SDL fall back to a driver without a screen, and the
  // game would run unseen. A driver the player chose (SDL_VIDEODRIVER) is theirs to judge.
  const char* driver = sdl.GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((!chosen || !*chosen) && name != "x11" && name != "wayland") {
    std::string where = x11 && *x11 ? std::string("DISPLAY=") + x11 : "";
    // With both variables set, the message lists both, separated by a comma.
    if (wl && *wl) where += std::string(where.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wl;
    error = "stuntway: cannot open a window: no display answers at " + where +
            " (only SDL's '" + name + "' driver started); run with --headless";
    sdl.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
#else
  if (sdl.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("stuntway: cannot use the page's canvas (") + sdl.GetError() + ")";
    return nullptr;
  }
#endif
  // SDL chooses the window's pixel format from these attributes, so they must be set before
  // CreateWindow.
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl.GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  sdl.GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Window* win = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
  if (!win) {
    // No multisampling on this display: try again without it.
    sdl.GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    sdl.GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    win = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                           height, flags);
  }
  if (!win) {
    // The error text is read before the subsystem is shut down, since later SDL calls may replace
    // it.
    error =
        std::string("stuntway: cannot open a window (") + sdl.GetError() + "); run with --headless";
    sdl.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext ctx = sdl.GL_CreateContext(win);
  if (!ctx) {
    error = std::string("stuntway: cannot create a GLES 3.0 context (") + sdl.GetError() +
            "); run with --headless";
    sdl.DestroyWindow(win);
    sdl.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
#ifndef __EMSCRIPTEN__  // the browser paces frames itself
  // The swap interval applies to the current context, so this has to follow GL_CreateContext.
  sdl.GL_SetSwapInterval(1);
#endif
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<Window> w(new Window());
  w->_window = win;
  w->_context = ctx;
  // On a high-DPI display the drawable is larger than the requested size: 1280x720 at a factor of
  // 2 gives 2560x1440 pixels.
  sdl.GL_GetDrawableSize(win, &w->_w, &w->_h);
  w->_generation = detail::NewContextGeneration();
  detail::SetContextGeneration(w->_generation);
  RenderSystem::Instance().SetWindowTarget(w->_w, w->_h);
  // Starts the clock here so that the first FrameSeconds measures from the window's creation and
  // not from zero.
  w->_lastTicks = sdl.GetPerformanceCounter();
  return w;
}

Window::~Window() {
  // If a newer window has set its own generation, the graphics resources belong to that one and
  // are left alone. The release comes before GL_DeleteContext because GL objects can be freed only
  // while their context exists.
  if (detail::ContextGeneration() == _generation) {
    RenderSystem::Instance().ReleaseGraphics();
    detail::SetContextGeneration(0);
  }
  Sdl().GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  Sdl().DestroyWindow(static_cast<SDL_Window*>(_window));
  Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void ApplyPauseEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      Engine::SetApplicationPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Engine::SetApplicationPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        Engine::SetApplicationPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
               e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        Engine::SetApplicationPaused(false);
      break;
    default:
      break;
  }
}

bool Window::PumpEvents() {
  SDL_Event e;
  bool open = true;
  while (Sdl().PollEvent(&e)) {
    // Because this is a copy, a hook removed by another during this event still sees it, and one
    // added now waits for the next event.
    auto hooks = Hooks();  // a hook may remove itself
    for (auto& [token, hook] : hooks) hook(e);
    ApplyPauseEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on after a quit, so the rest of the queue is still handled before false is
        // returned.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The event reports screen units, so the size in pixels is asked for again.
          Sdl().GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &_w, &_h);
          RenderSystem::Instance().SetWindowTarget(_w, _h);
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored; otherwise holding F11 would flip back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen());
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::Show() {
  Sdl().ShowWindow(static_cast<SDL_Window*>(_window));
}

void Window::SetWindowedSize(int width, int height) {
  if (width > 0 && height > 0)
    Sdl().SetWindowSize(static_cast<SDL_Window*>(_window), width, height);
}

void Window::GetWindowedSize(int& width, int& height) const {
  // SDL would report the fullscreen size here, so the size saved by SetFullscreen is given
  // instead.
  if (fullscreen()) {
    width = _windowedW;
    height = _windowedH;
    return;
  }
  Sdl().GetWindowSize(static_cast<SDL_Window*>(_window), &width, &height);
}

void Window::SetFullscreen(bool on) {
  // Also protects the saved size: a second call with true would otherwise overwrite it with the
  // fullscreen one.
  if (on == fullscreen()) return;
  auto* win = static_cast<SDL_Window*>(_window);
  if (on) Sdl().GetWindowSize(win, &_windowedW, &_windowedH);
  Sdl().SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test covers the mode SetFullscreen
  // uses. Asking SDL each time leaves no flag of our own to fall out of step.
  return (Sdl().GetWindowFlags(static_cast<SDL_Window*>(_window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::Swap() {
  Sdl().GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

float Window::FrameSeconds() {
  Uint64 now = Sdl().GetPerformanceCounter();
  double dt =
      static_cast<double>(now - _lastTicks) / static_cast<double>(Sdl().GetPerformanceFrequency());
  // Stores the real time, so whatever the cap cuts off is dropped and not carried over: after a 2
  // second stall this call returns 0.1 and the next one measures from now.
  _lastTicks = now;
  return static_cast<float>(std::min(dt, 0.1));
}

}  // namespace eng::render
