// Simple road-piece meshes for template files and tests: boxes cut into rings along Z so
// they bend smoothly when warped onto a curve.
#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"

namespace eng {
class Mesh;
}

namespace game {

class RacetrackTemplateShapes {
 public:
  /// A closed box of `size` around `center`, cut into `rings` slices along Z (at least 1).
  /// Flat normals, outward-facing clockwise triangles, texture coordinates in world units
  /// (x or y across, z along). Caps lie exactly on the planes z = center.z -/+ size.z / 2.
  static std::shared_ptr<eng::Mesh> Box(std::string name, eng::Vector3 size, eng::Vector3 center,
                                        int rings = 1);
};

}  // namespace game
