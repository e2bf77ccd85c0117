/*
 * Builds and frees the framebuffer objects behind a render target. With multisampling there are
 * two framebuffers, one to draw into and one that Resolve fills for reading; without it a single
 * framebuffer serves both. Drawing must therefore be followed by Resolve before the read side is
 * used. Create, Release and Resolve issue GL calls, so the owning context must be current, and
 * Create and Resolve leave framebuffer 0 bound when they do any work.
 */
#include "engine/render/detail/frame_target.h"

namespace eng::render::detail {

namespace {
// A single-sample colour buffer of `fbo`: a texture (filtered, for drawing it scaled) or a
// renderbuffer.
void AttachColor(GLuint fbo, int w, int h, bool asTexture, GLuint& texture, GLuint& renderbuffer) {
  // Stays bound on return: Create checks completeness, and without multisampling attaches the
  // depth buffer, on this binding.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (asTexture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  } else {
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
  }
}
}  // namespace

bool FrameTarget::Create(const Spec& spec, std::string& error) {
  // Frees the previous objects first, as their names are overwritten below.
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int w = spec.width, h = spec.height;
  const int samples = std::clamp(spec.samples, 0, static_cast<int>(maxSamples));
  // Keeps the request, not the clamped count. If 8 samples are asked for and the driver allows 4,
  // Matches still succeeds for 8 and the target is not remade each time.
  _spec = spec;
  _samples = samples;
  glGenFramebuffers(1, &_fbo);
  bool ok = true;
  if (samples > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenFramebuffers(1, &_resolveFbo);
    AttachColor(_resolveFbo, w, h, spec.asTexture, _texture, _resolveColor);
    // Checks the resolve framebuffer while it is bound; the drawing one is checked at the end,
    // once it has its depth.
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  } else {
    AttachColor(_fbo, w, h, spec.asTexture, _texture, _color);
  }
  if (spec.depth) {
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // Depth must have as many samples as colour, or the framebuffer is incomplete.
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
  }
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Also resets the spec, so Matches is false after a failure.
    Release();
    error = "the framebuffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete";
    return false;
  }
  return true;
}

void FrameTarget::Release() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
  if (_color) glDeleteRenderbuffers(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  if (_resolveColor) glDeleteRenderbuffers(1, &_resolveColor);
  if (_texture) glDeleteTextures(1, &_texture);
  // Zeroed names make a second Release do nothing.
  _fbo = _color = _depth = _resolveFbo = _resolveColor = _texture = 0;
  _spec = Spec{};
  _samples = 0;
}

void FrameTarget::Resolve() {
  if (_samples == 0 || !_fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
  // Resolving needs equal source and target rectangles. Only colour is copied, as the resolve
  // framebuffer has no depth.
  glBlitFramebuffer(0, 0, _spec.width, _spec.height, 0, 0, _spec.width, _spec.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng::render::detail
