// MeshBuilder: low-poly shapes with flat shading, for generated models and tests.
// Faces are made to face away from the centre of their shape, clockwise (front) outside.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng::render {

class MeshBuilder {
 public:
  /// Later shapes go into submesh `index` (drawn with the renderer's material `index`).
  void SetSubmesh(int index);
  /// Vertex colour of later shapes (white by default).
  void SetColor(Color c) { _color = c; }

  /// A quad, corners clockwise as seen from its front; uv (0,0) at a, (1,1) at c.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 uvScale = Vector2(1));
  void Triangle(Vector3 a, Vector3 b, Vector3 c);
  /// Six-faced solid from 8 corners: bottom -x-z, +x-z, +x+z, -x+z, then the top in the same order.
  void Hexahedron(const Vector3 (&corners)[8]);
  void Box(Vector3 center, Vector3 size, Quaternion rotation = Quaternion(1, 0, 0, 0));
  /// A box whose top face is `topSize` (x, z) and shifted by `topShift` (x, z): cabins, wedges.
  void Taper(Vector3 center, Vector3 bottomSize, Vector2 topSize, Vector2 topShift = Vector2(0));
  /// A closed cylinder along `axis` (unit), `sides` faces round.
  void Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides = 12);
  /// A cone (or a truncated one with topRadius > 0) from `base` along `axis`.
  void Cone(Vector3 base, Vector3 axis, float radius, float topRadius, float length,
            int sides = 12);
  void Sphere(Vector3 center, float radius, int rings = 6, int segments = 10);
  /// A horizontal grid facing up, uv repeating every `uvTile` units.
  void Plane(Vector3 center, Vector2 size, float uvTile = 1.0f);

  int vertexCount() const { return static_cast<int>(_pos.size()); }
  /// The mesh so far (normals, uv0, colours, submeshes, bounds; tangents when `tangents`).
  std::shared_ptr<Mesh> Build(const std::string& name, bool tangents = false) const;

 private:
  int Vertex(Vector3 p, Vector3 n, Vector2 uv);
  void Face(std::vector<Vector3> poly, Vector3 outward);  // fan, flipped to face `outward`
  std::vector<Vector3> _pos, _nor;
  std::vector<Vector2> _uv;
  std::vector<Vector4> _col;
  std::vector<std::vector<int>> _subs{{}};
  int _sub = 0;
  Color _color{1, 1, 1, 1};
};

}  // namespace eng::render
