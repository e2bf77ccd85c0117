/*
 * Opens a GLES 3.0 context that has no window or surface and ties the renderer's GL objects to it
 * through a generation number. Create checks each EGL step in turn; on failure it fills `error`
 * and returns null. The destructor works in the opposite order: GL objects first, then the
 * context.
 */
#include "engine/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/render/detail/gl.h"
#include "engine/render/render_system.h"

// The GL driver keeps some allocations until the process ends; under LeakSanitizer they are
// reported as leaks of ours unless suppressed here.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libLLVM\nleak:libgallium\nleak:swrast_dri\nleak:libEGL_mesa\nleak:libglapi\n"
         "leak:libGLESv2\nleak:libEGL.so\nleak:libGLdispatch\nleak:libdrm\n";
}

namespace eng::render {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  // Asking with no display returns the client extensions, or null where EGL cannot answer that,
  // hence the null test before strstr.
  const char* exts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!exts || !std::strstr(exts, "EGL_MESA_platform_surfaceless")) {
    error =
        "offscreen rendering needs EGL with EGL_MESA_platform_surfaceless (install libegl-mesa0)";
    return nullptr;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "offscreen rendering: eglGetPlatformDisplayEXT is missing";
    return nullptr;
  }
  EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
    error = "offscreen rendering: cannot initialise the EGL surfaceless display";
    return nullptr;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // With neither config nor surface there is no default framebuffer, so drawing has to go to a
  // framebuffer object.
  EGLContext ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
  if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    // The context may exist even though making it current failed, so it is destroyed before the
    // display is terminated.
    if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
    eglTerminate(dpy);
    error = "offscreen rendering: cannot create a GLES 3.0 context";
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->_display = dpy;
  c->_context = ctx;
  c->_generation = detail::NewContextGeneration();
  detail::SetContextGeneration(c->_generation);
  return c;
}

OffscreenContext::~OffscreenContext() {
  // A different number means another context has taken over, and the renderer's objects are then
  // not this one's to release. ReleaseGraphics must run before the context is unbound below, as GL
  // deletes need it current.
  if (detail::ContextGeneration() == _generation) {
    RenderSystem::Instance().ReleaseGraphics();
    detail::SetContextGeneration(0);
  }
  auto dpy = static_cast<EGLDisplay>(_display);
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(dpy, static_cast<EGLContext>(_context));
  // The display stays initialised: terminating it unloads the driver, and a later context
  // (tests, the asset generator) would load it all over again.
}

std::string OffscreenContext::rendererName() const {
  const GLubyte* s = glGetString(GL_RENDERER);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace eng::render
