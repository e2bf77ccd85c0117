// MeshCollider: a collider from plain vertex and index arrays, so the track builder can hand
// over its warped road meshes. A triangle mesh is for static colliders and kinematic bodies;
// a convex one (the hull of the vertices) can move with a dynamic body.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace eng {

/// Vertex positions in the object's local space and three indices per triangle.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

class MeshCollider final : public Collider {
  ENG_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  /// Copies share the mesh arrays (they are never changed in place).
  MeshCollider(const MeshCollider&) = default;

  /// Takes the arrays. A mesh with an index count that is not a multiple of 3, an index
  /// outside the vertices or a vertex that is not finite is refused with a log line naming
  /// the object, and the previous mesh stays. An empty mesh collides with nothing.
  bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  /// Null until a mesh is set.
  const CollisionMesh* mesh() const { return _mesh.get(); }
  int triangleCount() const { return _mesh ? static_cast<int>(_mesh->triangles.size() / 3) : 0; }
  bool convex() const { return _convex; }
  void SetConvex(bool on);

 protected:
  void DescribeShape(detail::ShapeDesc& out) const override;

 private:
  std::shared_ptr<const CollisionMesh> _mesh;
  bool _convex = false;
};

}  // namespace eng
