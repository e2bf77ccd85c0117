/*
 * Checks and stores the triangle mesh of a collider and describes it to the physics world. SetMesh
 * validates the whole input before replacing anything, so a rejected mesh leaves the previous one
 * in use. Accepted changes go through Changed, after which the world can read the mesh and its
 * convex or triangle kind from DescribeShape.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/shape_desc.h"

namespace eng {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  std::string why;
  if (triangles.size() % 3 != 0) {
    why = "the index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  } else {
    for (size_t i = 0; i < vertices.size() && why.empty(); ++i) {
      Vector3 v = vertices[i];
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        why = "vertex " + std::to_string(i) + " is not finite";
    }
    // Three indices make a triangle, so a bad index at position 7 is reported as triangle 2. The
    // negative test comes first because the cast would turn -1 into a huge number.
    for (size_t i = 0; i < triangles.size() && why.empty(); ++i)
      if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
        why = "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(triangles[i]) +
              " but the mesh has " + std::to_string(vertices.size()) + " vertices";
  }
  if (!why.empty()) {
    std::string name = gameObject() ? gameObject()->name : std::string("?");
    Log::Error("MeshCollider on '" + name + "': " + why + "; the mesh was not changed");
    return false;
  }
  // A new mesh is made instead of editing the old one, since DescribeShape hands out shared
  // ownership and a holder may still be reading those arrays.
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = std::move(vertices);
  mesh->triangles = std::move(triangles);
  _mesh = std::move(mesh);
  Changed();
  return true;
}

void MeshCollider::SetConvex(bool on) {
  if (on == _convex) return;
  _convex = on;
  Changed();
}

void MeshCollider::DescribeShape(detail::ShapeDesc& out) const {
  out.kind = _convex ? detail::ShapeDesc::Kind::ConvexMesh : detail::ShapeDesc::Kind::TriangleMesh;
  out.center = center();
  out.mesh = _mesh;
}

}  // namespace eng
