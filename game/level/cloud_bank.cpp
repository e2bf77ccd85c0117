/*
 * Fills the space below a road with clouds made of small flat-shaded spheres, merged into one
 * mesh. CloudBank::Build draws positions and sizes from a generator seeded by the level number and
 * passes each sphere to PuffWriter::Puff. That splits it into faces, which Face appends to shared
 * arrays; PuffWriter::Build finally moves the arrays into the mesh, so a writer serves for one
 * mesh.
 */
#include "game/level/cloud_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "game/level/level_mesh_parts.h"

namespace game {

namespace {

using eng::Vector3;

/// The puffs of a bank, written straight into the mesh arrays: thousands of faces per level,
/// so no allocation per face. The faces and normals are those of MeshBuilder::Sphere.
class PuffWriter {
 public:
  static constexpr int kRings = 4, kSegments = 8;
  // The two pole rings are triangles and the rings between them quads, with no vertex shared
  // between faces: 2*8*3 + 2*8*4 = 112 vertices, and 2*8*3 + 2*8*6 = 144 indices.
  static constexpr int kVerticesPerPuff = 2 * kSegments * 3 + (kRings - 2) * kSegments * 4;
  static constexpr int kIndicesPerPuff = 2 * kSegments * 3 + (kRings - 2) * kSegments * 6;

  void Reserve(int puffs) {
    const auto v = static_cast<size_t>(puffs * kVerticesPerPuff);
    _pos.reserve(v);
    _nor.reserve(v);
    _idx.reserve(static_cast<size_t>(puffs * kIndicesPerPuff));
  }

  void Puff(Vector3 center, float radius) {
    // Unit directions, computed on the first call only; each puff just scales and shifts them,
    // which saves the sines and cosines. The extra row and column let r + 1 and s + 1 be read
    // without wrapping.
    static const std::array<std::array<Vector3, kSegments + 1>, kRings + 1> unit = [] {
      std::array<std::array<Vector3, kSegments + 1>, kRings + 1> dirs{};
      for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSegments; ++s) {
          float th = 3.14159265f * r / kRings, ph = 6.2831853f * s / kSegments;
          dirs[r][s] = Vector3(std::sin(th) * std::cos(ph), std::cos(th),
                               std::sin(th) * std::sin(ph));
        }
      return dirs;
    }();
    auto at = [&](int r, int s) { return center + radius * unit[r][s]; };
    for (int r = 0; r < kRings; ++r)
      for (int s = 0; s < kSegments; ++s) {
        Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
        Vector3 out = (a + b + c + d) * 0.25f - center;
        // At the first ring a and b meet in the pole, and at the last ring c and d do, so one of
        // each pair is left out and a triangle remains.
        if (r == 0) {
          Vector3 tri[3] = {a, c, d};
          Face(tri, 3, out);
        } else if (r == kRings - 1) {
          Vector3 tri[3] = {a, b, d};
          Face(tri, 3, out);
        } else {
          Vector3 quad[4] = {a, b, c, d};
          Face(quad, 4, out);
        }
      }
  }

  std::shared_ptr<eng::Mesh> Build(const std::string& name) {
    // Neither vertex colours nor texture coordinates: the clouds are drawn white and
    // untextured either way.
    auto m = std::make_shared<eng::Mesh>(name);
    m->SetVertices(std::move(_pos));
    m->SetNormals(std::move(_nor));
    m->SetTriangles(std::move(_idx), 0, false);
    m->RecalculateBounds();
    return m;
  }

 private:
  /// A fan facing `outward`.
  void Face(Vector3* poly, int count, Vector3 outward) {
    Vector3 n(0);
    for (int i = 1; i + 1 < count; ++i)
      n += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
    // The corner order decides which side is the front, so a face that points inward is reversed
    // together with its normal.
    if (glm::dot(n, outward) < 0) {
      std::reverse(poly, poly + count);
      n = -n;
    }
    n = eng::Normalized(n);
    if (eng::SqrMagnitude(n) < 0.5f) return;  // degenerate face
    const int first = static_cast<int>(_pos.size());
    for (int i = 0; i < count; ++i) {
      _pos.push_back(poly[i]);
      _nor.push_back(n);
    }
    for (int i = 1; i + 1 < count; ++i) _idx.insert(_idx.end(), {first, first + i, first + i + 1});
  }

  std::vector<Vector3> _pos, _nor;
  std::vector<int> _idx;
};

}  // namespace

void CloudBank::Build(eng::GameObject& scenery, Vector3 roadMin, Vector3 roadMax,
                      const LevelTheme& theme, int number) {
  if (theme.Cloud.a <= 0) return;
  constexpr int kClouds = 55, kMostPuffs = 5;
  // The clouds have a generator of their own, apart from the one that places the props; level 1
  // seeds it with 104734.
  std::mt19937 rng(static_cast<unsigned>(number) * 104729u + 5u);
  std::uniform_real_distribution<float> u(0, 1);
  const Vector3 centre = (roadMin + roadMax) * 0.5f;
  const float spanX = roadMax.x - roadMin.x + 700, spanZ = roadMax.z - roadMin.z + 700;
  PuffWriter clouds;
  // Room for 55 * 5 = 275 puffs, or 30800 vertices, so the arrays need not grow while the clouds
  // are written.
  clouds.Reserve(kClouds * kMostPuffs);
  for (int k = 0; k < kClouds; ++k) {
    // With the road's lowest point at 0, cloud centres lie between -24 and -64.
    const Vector3 at(centre.x + (u(rng) - 0.5f) * spanX, roadMin.y - 24 - 40 * u(rng),
                     centre.z + (u(rng) - 0.5f) * spanZ);
    const float size = 8 + 10 * u(rng);
    const int puffs = 3 + static_cast<int>(3 * u(rng));
    const float heading = 6.2832f * u(rng);
    const Vector3 along(std::cos(heading), 0, std::sin(heading));
    for (int p = 0; p < puffs; ++p) {
      // Steps from the middle of the cloud: 3 puffs get -1, 0, 1 and 4 get -1.5, -0.5, 0.5, 1.5.
      // The puffs shrink by 12 percent per step outward.
      const float t = static_cast<float>(p) - 0.5f * static_cast<float>(puffs - 1);
      const float r = size * (0.6f + 0.4f * u(rng)) * (1 - 0.12f * std::fabs(t));
      clouds.Puff(at + along * (t * size * 0.9f) + Vector3(0, r * 0.2f * u(rng), 0), r);
    }
  }
  auto material =
      level_parts::MakeMaterial("Cloud", theme.Cloud, "", 1, 0, theme.Cloud * 0.45f);
  auto* r = level_parts::Show(scenery.CreateChild("Clouds"), clouds.Build("Clouds"), {material});
  r->castShadows = false;
  r->isStatic = true;
}

}  // namespace game
