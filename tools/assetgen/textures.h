// Generated textures: asphalt, kerb stripes, grass, sky, wall, ramp stripes, finish chequer.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace assetgen {

/// The texture called `name` ("asphalt", "kerb", "grass", "sky", "wall", "ramp", "checker"),
/// made once; null for an unknown name.
std::shared_ptr<eng::Texture2D> GeneratedTexture(const std::string& name);
const char* const* TextureNames();  // null-terminated

}  // namespace assetgen
