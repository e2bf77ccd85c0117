// The warp's exact output, bit for bit. Copies are reused by their hashes, so a faster warp
// must give the very same floats; these figures were taken from a known-good warp.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/track_mesh/racetrack_uv_generator.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

using game::RacetrackBuilder;
using game::RacetrackUVGenerationSide;
using game::RacetrackUVGenerator;
using game::RacetrackWidenRanges;

// FNV-1a over the raw bytes, so one flipped bit anywhere shows.
class Bits {
 public:
  template <class T>
  Bits& Add(const std::vector<T>& v) {
    Bytes(v.data(), v.size() * sizeof(T));
    const std::uint64_t n = v.size();
    return Bytes(&n, sizeof n);
  }
  Bits& Bytes(const void* p, size_t size) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; ++i) _h = (_h ^ b[i]) * 1099511628211ull;
    return *this;
  }
  std::string Hex() const {
    char s[24];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(_h));
    return s;
  }

 private:
  std::uint64_t _h = 14695981039346656037ull;
};

struct Expected {
  std::string positions, normals, tangents, uv, triangles, bounds;
};

class WarpExactTest : public TrackMeshTest {
 protected:
  /// Curves that climb, turn both ways, bank and widen unevenly.
  void BentTrack() {
    Arc(6);
    Arc(9, "", {6, 35, -10})->Widening = {0.75f, 1.5f};
    Arc(7, "", {-4, -50, 12})->Widening = {2.0f, 0.25f};
    Arc(5, "", {3, 20, 0})->Widening = {0.5f, 0.5f};
  }
  RacetrackUVGenerator* Generator(RacetrackUVGenerationSide side, float rotation,
                                  eng::Vector2 scale, eng::Vector2 offset, float maxAngle = 30) {
    eng::GameObject* go = eng::GameObject::Create("Gen");
    auto material = std::make_shared<eng::Material>("Road");
    go->AddComponent<eng::MeshRenderer>()->sharedMaterials = {material};
    auto* g = go->AddComponent<RacetrackUVGenerator>();
    g->Materials = {material};
    g->Side = side;
    g->Rotation = rotation;
    g->Scale = scale;
    g->Offset = offset;
    g->MaxAngle = maxAngle;
    return g;
  }
  static void Check(const eng::Mesh& m, const Expected& e) {
    EXPECT_EQ(Bits().Add(m.vertices()).Hex(), e.positions);
    EXPECT_EQ(Bits().Add(m.normals()).Hex(), e.normals);
    EXPECT_EQ(Bits().Add(m.tangents()).Hex(), e.tangents);
    EXPECT_EQ(Bits().Add(m.uv(0)).Hex(), e.uv);
    Bits tris;
    for (int s = 0; s < m.subMeshCount(); ++s) tris.Add(m.GetTriangles(s));
    EXPECT_EQ(tris.Hex(), e.triangles);
    const eng::Vector3 b[2] = {m.bounds().center, m.bounds().extents};
    EXPECT_EQ(Bits().Bytes(b, sizeof b).Hex(), e.bounds);
  }
};

// A road slab bent, banked and widened, with moved, turned and scaled mesh, world and track
// spaces, squeezed along Z and running past the end of the path; faces on the start plane go,
// tops get rotated coordinates from one generator and bottoms plain ones from another.
TEST_F(WarpExactTest, BentWidenedBankedRoadWithGeneratedCoordinates) {
  BentTrack();
  auto src = game::RacetrackTemplateShapes::Box("slab", {6, 0.4f, 8}, {0.25f, -0.2f, 4}, 24);
  src->RecalculateTangents();
  const eng::Matrix4x4 templateFromMesh =
      eng::TRS({0.5f, -0.1f, 1.25f}, eng::Euler({0, 0, 3}), {1.1f, 1.0f, 0.95f});
  const eng::Matrix4x4 meshFromWorld = eng::TRS({-2, 0.5f, 3}, eng::Euler({0, 20, 0}), {1, 1, 1});
  const eng::Matrix4x4 worldFromTrack = eng::TRS({10, -1, 4}, eng::Euler({2, -15, 1}), {1, 1, 1});
  game::VertexInfo vertices(*src);
  game::TemplateInfo info;
  info.Measure(vertices.Vertices, templateFromMesh);
  const RacetrackWidenRanges::Ranges ranges{{-3, -1, 0.5f}, {1.5f, 3.5f, 1}};
  std::vector<RacetrackUVGenerator*> generators = {
      Generator(RacetrackUVGenerationSide::TopAndBottom, 0, {1, 1}, {0, 0}),
      Generator(RacetrackUVGenerationSide::Top, 37, {2, 0.5f}, {0.25f, -3}, 45)};
  game::RacetrackPathSection section{Track()->Path(), 21.5f, 21.5f + info.Length * 0.9f};

  auto mesh = RacetrackBuilder::CloneMesh(*src);
  RacetrackBuilder::WarpMeshToCurves(*mesh, info, vertices, section, 0.9f, templateFromMesh,
                                     meshFromWorld, worldFromTrack, ranges, false, generators, true,
                                     false, 0.01f);
  Check(*mesh, {"f08067b6bc20cc9b", "71cf6a5e9f5ae8bd", "bef1e81a319c1c68", "fc52fa6c6dbbb464",
                "c6ffbff1d7cbc34b", "b26d1dc26b77a1bf"});

  // The same template as a collision mesh: it only moves.
  auto collision = RacetrackBuilder::CloneMesh(*src);
  RacetrackBuilder::WarpMeshToCurves(*collision, info, vertices, section, 0.9f, templateFromMesh,
                                     meshFromWorld, worldFromTrack, ranges, true, generators, false,
                                     false, 0.01f);
  Check(*collision, {"f08067b6bc20cc9b", "b589b872e330b615", "fe6f0eb641bbe755", "4de3fba971b72dad",
                     "79445d92d90628d3", "b26d1dc26b77a1bf"});
}

// The dense slab of the throughput benchmark: many rings, each distance shared by 8 vertices.
TEST_F(WarpExactTest, DenseSlabOnACurvingWideningRoad) {
  for (int i = 0; i < 4; ++i) {
    auto* c = Arc(25, "", {i % 2 ? 5.0f : -5.0f, 30, i % 2 ? 8.0f : -8.0f});
    c->Widening = {i * 0.5f, 0};
  }
  auto src = game::RacetrackTemplateShapes::Box("road", {8, 0.5f, 10}, {0, -0.25f, 5}, 300);
  src->RecalculateTangents();
  game::VertexInfo vertices(*src);
  game::TemplateInfo info;
  info.Measure(vertices.Vertices, eng::Matrix4x4(1));
  const RacetrackWidenRanges::Ranges ranges{{-4, -2, 0}, {2, 4, 0}};
  std::vector<RacetrackUVGenerator*> generators = {
      Generator(RacetrackUVGenerationSide::Top, 0, {1, 1}, {0, 0})};
  game::RacetrackPathSection section{Track()->Path(), 30, 40};
  auto mesh = RacetrackBuilder::CloneMesh(*src);
  // Twice on the same clone, as a rebuild does: the second warp starts from the first's output.
  for (int pass = 0; pass < 2; ++pass) {
    RacetrackBuilder::WarpMeshToCurves(*mesh, info, vertices, section, 1.0f, eng::Matrix4x4(1),
                                       eng::Matrix4x4(1), eng::Matrix4x4(1), ranges, false,
                                       generators, false, false, 0.001f);
    SCOPED_TRACE(pass);
    Check(*mesh, {"4fc2115eb093f9b5", "ff0075d054ef45ba", "9f6a137569dfe560", "776d3dac6a973f2e",
                  "e7763fbb99152ba2", "a06469726eabdbe6"});
  }
}

}  // namespace
}  // namespace test
