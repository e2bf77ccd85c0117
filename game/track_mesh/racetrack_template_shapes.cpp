#include "game/track_mesh/racetrack_template_shapes.h"

#include <algorithm>
#include <vector>

#include "engine/render/mesh.h"

namespace game {

namespace {

struct Builder {
  std::vector<eng::Vector3> pos, nor;
  std::vector<eng::Vector2> uv;
  std::vector<int> tris;

  int Vertex(eng::Vector3 p, eng::Vector3 n, eng::Vector2 t) {
    pos.push_back(p);
    nor.push_back(n);
    uv.push_back(t);
    return static_cast<int>(pos.size()) - 1;
  }
  // Two triangles over a, b, c, d (in order round the quad), turned to face `outward`.
  void Quad(int a, int b, int c, int d, eng::Vector3 outward) {
    eng::Vector3 n = eng::Cross(pos[b] - pos[a], pos[c] - pos[a]);
    if (eng::Dot(n, outward) < 0.0f) std::swap(b, d);
    tris.insert(tris.end(), {a, b, c, a, c, d});
  }
};

}  // namespace

std::shared_ptr<eng::Mesh> RacetrackTemplateShapes::Box(std::string name, eng::Vector3 size,
                                                        eng::Vector3 center, int rings) {
  rings = std::max(1, rings);
  const eng::Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  Builder b;
  // The four long sides, each a strip of quads along Z.
  struct Side {
    eng::Vector3 normal;
    eng::Vector3 p0, p1;  // the two edges of the side in the XY plane (z filled in)
  };
  const Side sides[4] = {
      {eng::vec3::up, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}},
      {eng::vec3::down, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}},
      {eng::vec3::left, {lo.x, lo.y, 0}, {lo.x, hi.y, 0}},
      {eng::vec3::right, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}},
  };
  for (const Side& s : sides) {
    const bool horizontal = s.normal.y != 0.0f;
    int prev0 = -1, prev1 = -1;
    for (int r = 0; r <= rings; ++r) {
      float z =
          r == rings ? hi.z : lo.z + size.z * static_cast<float>(r) / static_cast<float>(rings);
      eng::Vector3 a(s.p0.x, s.p0.y, z), c(s.p1.x, s.p1.y, z);
      int i0 = b.Vertex(a, s.normal, {horizontal ? a.x : a.y, z});
      int i1 = b.Vertex(c, s.normal, {horizontal ? c.x : c.y, z});
      if (r > 0) b.Quad(prev0, prev1, i1, i0, s.normal);
      prev0 = i0;
      prev1 = i1;
    }
  }
  // The caps on the start and end planes.
  for (int end = 0; end < 2; ++end) {
    float z = end ? hi.z : lo.z;
    eng::Vector3 n = end ? eng::vec3::forward : eng::vec3::back;
    int a = b.Vertex({lo.x, lo.y, z}, n, {lo.x, lo.y});
    int c = b.Vertex({hi.x, lo.y, z}, n, {hi.x, lo.y});
    int d = b.Vertex({hi.x, hi.y, z}, n, {hi.x, hi.y});
    int e = b.Vertex({lo.x, hi.y, z}, n, {lo.x, hi.y});
    b.Quad(a, c, d, e, n);
  }
  auto mesh = std::make_shared<eng::Mesh>(std::move(name));
  mesh->SetVertices(std::move(b.pos));
  mesh->SetNormals(std::move(b.nor));
  mesh->SetUVs(0, std::move(b.uv));
  mesh->SetTriangles(std::move(b.tris), 0);
  return mesh;
}

}  // namespace game
