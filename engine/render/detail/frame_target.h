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

  /// (Re)makes the target; false with one line in `error`, the target then empty.
  bool Create(int width, int height, int samples, bool asTexture, std::string& error);
  void Release();
  bool Matches(int width, int height, int samples, bool asTexture) const {
    return _fbo && width == _width && height == _height && samples == _requestedSamples &&
           asTexture == _asTexture;
  }
  /// Copies the multisampled drawing into the single-sample copy (nothing when not multisampled).
  void Resolve();

  GLuint drawFbo() const { return _fbo; }
  /// The single-sample copy, after Resolve().
  GLuint readFbo() const { return _samples > 0 ? _resolveFbo : _fbo; }
  /// The colour texture of a target made with `asTexture`.
  GLuint texture() const { return _texture; }
  int width() const { return _width; }
  int height() const { return _height; }
  int samples() const { return _samples; }

 private:
  int _width = 0, _height = 0, _samples = 0;
  int _requestedSamples = 0;  // before the driver's limit
  bool _asTexture = false;
  GLuint _fbo = 0, _color = 0, _depth = 0;
  GLuint _resolveFbo = 0, _resolveColor = 0, _texture = 0;
};

}  // namespace eng::render::detail
