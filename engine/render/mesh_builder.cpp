/*
 * Builds meshes from simple solids by appending to parallel position, normal, uv and colour arrays
 * and to the index list of the current submesh. The solids break down into flat polygons that go
 * through Face, which settles winding, normal and uv; Quad and Triangle trust the caller's corner
 * order instead. Each polygon gets vertices of its own, so edges stay hard and even spheres are
 * faceted. Build copies the result into a Mesh and leaves the builder filled.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>

namespace eng::render {

// Going back to an earlier submesh continues its list; a negative index selects 0.
void MeshBuilder::SetSubmesh(int index) {
  _sub = std::max(0, index);
  if (static_cast<int>(_subs.size()) <= _sub) _subs.resize(_sub + 1);
}

// The four arrays must grow together, since one index addresses them all. The colour is the one
// current at the call.
int MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
  _pos.push_back(p);
  _nor.push_back(n);
  _uv.push_back(uv);
  _col.push_back(_color);
  return static_cast<int>(_pos.size()) - 1;
}

// Corners run clockwise seen from the front. The normal comes from a, b and c alone, so d should
// lie in their plane. u grows from a to d, v from a to b.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 uvScale) {
  Vector3 n = Normalized(glm::cross(b - a, c - a));
  int i0 = Vertex(a, n, Vector2(0, 0)), i1 = Vertex(b, n, Vector2(0, uvScale.y));
  int i2 = Vertex(c, n, uvScale), i3 = Vertex(d, n, Vector2(uvScale.x, 0));
  _subs[_sub].insert(_subs[_sub].end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
  Vector3 n = Normalized(glm::cross(b - a, c - a));
  int i0 = Vertex(a, n, Vector2(0, 0)), i1 = Vertex(b, n, Vector2(0, 1)),
      i2 = Vertex(c, n, Vector2(1, 1));
  _subs[_sub].insert(_subs[_sub].end(), {i0, i1, i2});
}

// Takes a convex polygon in either winding; `outward` only has to point roughly to the visible
// side.
void MeshBuilder::Face(std::vector<Vector3> poly, Vector3 outward) {
  if (poly.size() < 3) return;
  Vector3 n(0);
  for (size_t i = 1; i + 1 < poly.size(); ++i)
    n += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
  // The list and the normal are turned together, so the winding keeps matching the normal.
  if (glm::dot(n, outward) < 0) {
    std::reverse(poly.begin(), poly.end());
    n = -n;
  }
  n = Normalized(n);
  if (SqrMagnitude(n) < 0.5f) return;  // degenerate face
  // Planar uv from the two axes the face spans most.
  Vector3 an = glm::abs(n);
  // Drops the axis the normal leans on most and uses the other two coordinates as uv, in the units
  // of the positions. A normal of (0,1,0) gives drop 1 and uv (x, z); (1,0,0) gives drop 0 and uv
  // (z, y).
  int drop = an.x > an.y ? (an.x > an.z ? 0 : 2) : (an.y > an.z ? 1 : 2);
  int ua = drop == 0 ? 2 : 0, va = drop == 1 ? 2 : 1;
  int first = -1;
  std::vector<int> ids;
  for (auto& p : poly) ids.push_back(Vertex(p, n, Vector2(p[ua], p[va])));
  first = ids[0];
  for (size_t i = 1; i + 1 < ids.size(); ++i)
    _subs[_sub].insert(_subs[_sub].end(), {first, ids[i], ids[i + 1]});
}

// Corners 0 to 3 go round one end and 4 to 7 round the other, with i + 4 joined to i. The shape
// must be convex: the direction from the centre to each face's middle decides which side is out.
void MeshBuilder::Hexahedron(const Vector3 (&c)[8]) {
  Vector3 center(0);
  for (auto& p : c) center += p / 8.0f;
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (auto& f : faces) {
    std::vector<Vector3> poly{c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    Vector3 fc = (poly[0] + poly[1] + poly[2] + poly[3]) * 0.25f;
    Face(poly, fc - center);
  }
}

void MeshBuilder::Box(Vector3 center, Vector3 size, Quaternion rotation) {
  Vector3 h = size * 0.5f;
  Vector3 c[8];
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 8; ++i) {
    Vector3 local(sx[i % 4] * h.x, (i < 4 ? -1.0f : 1.0f) * h.y, sz[i % 4] * h.z);
    c[i] = center + rotation * local;
  }
  Hexahedron(c);
}

// `b` is the full base width, height and depth, and `top` the width and depth of the upper end,
// which `shift` moves in x and z. A zero `top` makes a pyramid, as Face drops the collapsed end.
void MeshBuilder::Taper(Vector3 center, Vector3 b, Vector2 top, Vector2 shift) {
  Vector3 c[8];
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    c[i] = center + Vector3(sx[i] * b.x * 0.5f, -b.y * 0.5f, sz[i] * b.z * 0.5f);
    c[i + 4] = center +
               Vector3(shift.x + sx[i] * top.x * 0.5f, b.y * 0.5f, shift.y + sz[i] * top.y * 0.5f);
  }
  Hexahedron(c);
}

void MeshBuilder::Cone(Vector3 base, Vector3 axis, float radius, float topRadius, float length,
                       int sides) {
  sides = std::max(3, sides);
  axis = Normalized(axis);
  // Up cannot serve for an axis close to vertical, where the cross product shrinks towards zero.
  Vector3 u = Normalized(glm::cross(axis, std::abs(axis.y) < 0.9f ? vec3::up : vec3::right));
  Vector3 v = glm::cross(axis, u);
  Vector3 top = base + axis * length;
  std::vector<Vector3> ring0, ring1;
  for (int i = 0; i < sides; ++i) {
    float a = 6.2831853f * i / sides;
    Vector3 d = u * std::cos(a) + v * std::sin(a);
    ring0.push_back(base + d * radius);
    ring1.push_back(top + d * topRadius);
  }
  Vector3 mid = base + axis * (length * 0.5f);
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    Vector3 out = (ring0[i] + ring0[j]) * 0.5f - base;
    // With almost no top radius the upper ring collapses to a point, so each side becomes one
    // triangle and the top cap is left out.
    if (topRadius > 1e-4f)
      Face({ring0[i], ring0[j], ring1[j], ring1[i]}, out);
    else
      Face({ring0[i], ring0[j], top}, (ring0[i] + ring0[j] + top) / 3.0f - mid);
  }
  Face(ring0, -axis);
  if (topRadius > 1e-4f) Face(ring1, axis);
}

void MeshBuilder::Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides) {
  // Normalized before use, or the base would shift with the axis's length: axis (0,2,0) and length
  // 4 must start 2 below the centre, not 4.
  axis = Normalized(axis);
  Cone(center - axis * (length * 0.5f), axis, radius, radius, length, sides);
}

void MeshBuilder::Sphere(Vector3 center, float radius, int rings, int segments) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  auto at = [&](int r, int s) {
    float th = 3.14159265f * r / rings, ph = 6.2831853f * s / segments;
    return center +
           radius * Vector3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      Vector3 out = (a + b + c + d) * 0.25f - center;
      // Ring 0 lies on the +Y pole, where a and b coincide; in the last ring c and d do. Leaving
      // one out gives a triangle without a zero-length edge.
      if (r == 0)
        Face({a, c, d}, out);
      else if (r == rings - 1)
        Face({a, b, d}, out);
      else
        Face({a, b, c, d}, out);
    }
}

// Faces +Y. `uvTile` is the length one texture repeat covers: a size of 10 with 2 gives 5 repeats;
// zero or less counts as 1.
void MeshBuilder::Plane(Vector3 center, Vector2 size, float uvTile) {
  Vector3 h(size.x * 0.5f, 0, size.y * 0.5f);
  Vector3 a = center + Vector3(-h.x, 0, -h.z), b = center + Vector3(-h.x, 0, h.z);
  Vector3 c = center + Vector3(h.x, 0, h.z), d = center + Vector3(h.x, 0, -h.z);
  float t = uvTile > 0 ? 1.0f / uvTile : 1.0f;
  Quad(a, b, c, d, Vector2(size.x * t, size.y * t));
}

// Vertices come first because SetTriangles refuses indices beyond them, and normals and uvs before
// the tangents made from them. Bounds are skipped per submesh and computed once at the end.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name, bool tangents) const {
  auto m = std::make_shared<Mesh>(name);
  m->SetVertices(_pos);
  m->SetNormals(_nor);
  m->SetUVs(0, _uv);
  m->SetColors(_col);
  for (size_t s = 0; s < _subs.size(); ++s) m->SetTriangles(_subs[s], static_cast<int>(s), false);
  m->RecalculateBounds();
  if (tangents) m->RecalculateTangents();
  return m;
}

}  // namespace eng::render
