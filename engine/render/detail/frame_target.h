// A framebuffer the renderer draws into: colour and depth, multisampled or not, with a
// single-sample copy (a texture when asked) for reading back or drawing the frame again.
#pragma once

#include <string>

#include "engine/render/detail/gl.h"

namespace eng::render::detail {

class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget() = default;  // GL objects go with Release(), while the context is current

  struct Spec {
    int width = 0, height = 0;
    int samples = 0;         // 0: not multisampled
    bool asTexture = false;  // the single-sample colour is a texture
    bool depth = true;
    bool operator==(const Spec&) const = default;
  };
  /// (Re)makes the target; false with one line in `error`, the target then empty.
  bool Create(const Spec& spec, std::string& error);
  void Release();
  bool Matches(const Spec& spec) const { return _fbo && spec == _spec; }
  /// Copies the multisampled drawing into the single-sample copy (nothing when not multisampled).
  void Resolve();

  GLuint drawFbo() const { return _fbo; }
  /// The single-sample copy, after Resolve().
  GLuint readFbo() const { return _samples > 0 ? _resolveFbo : _fbo; }
  /// The colour texture of a target made with `asTexture`.
  GLuint texture() const { return _texture; }
  int width() const { return _spec.width; }
  int height() const { return _spec.height; }
  int samples() const { return _samples; }

 private:
  Spec _spec;        // as asked
  int _samples = 0;  // within the driver's limit
  GLuint _fbo = 0, _color = 0, _depth = 0;
  GLuint _resolveFbo = 0, _resolveColor = 0, _texture = 0;
};

}  // namespace eng::render::detail
