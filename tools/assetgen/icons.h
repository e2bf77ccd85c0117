// Photographs models into transparent icons with the engine's own renderer (offscreen).
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/offscreen_context.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

class IconCamera {
 public:
  /// Square icons of `size` pixels; false with the reason when no offscreen context exists.
  bool Init(int size, std::string& error);
  /// The model seen from `viewDir` (a direction from the model towards the camera), framed to
  /// fill the picture, on a transparent background.
  Picture Shoot(eng::GameObject* model, eng::Vector3 viewDir, const std::string& name);

 private:
  std::unique_ptr<eng::render::OffscreenContext> _ctx;
  eng::GameObject* _camera = nullptr;
  int _size = 0;
};

}  // namespace assetgen
