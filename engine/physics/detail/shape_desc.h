// A collider's shape as plain numbers, read by the world when it builds the simulation's
// shape. Internal to engine/physics.
#pragma once

#include <memory>

#include "engine/math/math.h"

namespace eng {
struct CollisionMesh;
}

namespace eng::detail {

struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::None;
  Vector3 center{0, 0, 0};  // local offset of the shape on its object
  Vector3 size{1, 1, 1};    // box
  float radius = 0.5f;      // sphere, capsule
  float height = 2;         // capsule, end to end
  int direction = 1;        // capsule axis: 0 X, 1 Y, 2 Z
  std::shared_ptr<const CollisionMesh> mesh;
};

}  // namespace eng::detail
