// Mesh warping: positions, normals and generated texture coordinates of a bent copy.
#include <cstring>

#include "engine/core/log.h"
#include "game/track_mesh/racetrack_uv_generator.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

using game::RacetrackBuilder;
using game::RacetrackUVGenerator;
using game::TemplateInfo;
using game::VertexInfo;

class WarpTest : public TrackMeshTest {
 protected:
  struct Warped {
    std::shared_ptr<eng::Mesh> mesh;
    TemplateInfo info;
    VertexInfo vertices;
  };
  /// Warps `src` onto the track from `startZ`; identity matrices unless given.
  Warped Warp(
      const eng::Mesh& src, float startZ, float zScale = 1.0f, bool collision = false,
      std::vector<RacetrackUVGenerator*> generators = {}, bool removeStart = false,
      game::RacetrackWidenRanges::Ranges ranges = game::RacetrackWidenRanges::Ranges::zero) {
    Warped w{RacetrackBuilder::CloneMesh(src), {}, VertexInfo(src)};
    w.info.Measure(w.vertices.Vertices, eng::Matrix4x4(1));
    game::RacetrackPathSection section{Track()->Path(), startZ, startZ + w.info.Length * zScale};
    RacetrackBuilder::WarpMeshToCurves(*w.mesh, w.info, w.vertices, section, zScale,
                                       eng::Matrix4x4(1), eng::Matrix4x4(1), eng::Matrix4x4(1),
                                       ranges, collision, generators, removeStart, false, 0.001f);
    return w;
  }
  /// A generator on a fresh object whose renderer draws submesh 0 with the generator's material.
  RacetrackUVGenerator* Generator(
      game::RacetrackUVGenerationSide side = game::RacetrackUVGenerationSide::Top) {
    eng::GameObject* go = eng::GameObject::Create("Gen");
    auto material = std::make_shared<eng::Material>("Road");
    go->AddComponent<eng::MeshRenderer>()->sharedMaterials = {material};
    auto* g = go->AddComponent<RacetrackUVGenerator>();
    g->Materials = {material};
    g->Side = side;
    return g;
  }
  /// Separate triangles (no shared corners unless listed), uv (7, 7) everywhere.
  static std::shared_ptr<eng::Mesh> Triangles(std::vector<eng::Vector3> corners,
                                              std::vector<int> tris) {
    auto m = std::make_shared<eng::Mesh>("tris");
    m->SetVertices(corners);
    m->SetNormals(std::vector<eng::Vector3>(corners.size(), eng::vec3::up));
    m->SetUVs(0, std::vector<eng::Vector2>(corners.size(), eng::Vector2(7, 7)));
    m->SetTriangles(std::move(tris));
    return m;
  }
  /// A triangle tilted `degrees` about Z from horizontal, facing up, around x = `at`, z in [0, 1].
  static std::vector<eng::Vector3> Tilted(float degrees, float at) {
    float c = std::cos(degrees * eng::kDeg2Rad), s = std::sin(degrees * eng::kDeg2Rad);
    return {{at, 0, 0}, {at, 0, 1}, {at + c, s, 0}};
  }
};

TEST_F(WarpTest, StraightRoadReproducesTheTemplateShiftedAlong) {
  Arc(40);
  auto box = game::RacetrackTemplateShapes::Box("box", {2, 1, 4}, {0, 0, 2}, 4);
  Warped w = Warp(*box, 10.0f);
  ASSERT_EQ(w.mesh->vertices().size(), box->vertices().size());
  for (size_t i = 0; i < box->vertices().size(); ++i) {
    ASSERT_TRUE(Near(w.mesh->vertices()[i], box->vertices()[i] + eng::Vector3(0, 0, 10))) << i;
    ASSERT_TRUE(Near(w.mesh->normals()[i], box->normals()[i])) << i;
  }
  EXPECT_EQ(w.mesh->name, "box clone");
  EXPECT_TRUE(Near(w.mesh->bounds().center, {0, 0, 12}));
  EXPECT_EQ(w.mesh->tangents().size(), box->vertices().size());
  EXPECT_EQ(box->vertices()[0].z, 0.0f);  // the template is untouched

  // Half scale: the far end lands half a template length on.
  Warped half = Warp(*box, 10.0f, 0.5f);
  float maxZ = -1;
  for (auto v : half.mesh->vertices()) maxZ = std::max(maxZ, v.z);
  EXPECT_NEAR(maxZ, 12.0f, 1e-4f);
}

TEST_F(WarpTest, BendsWithTheRoadAndWidensSideways) {
  // 10 straight, then a quarter turn right over 10; widened by 2 on the right at the end.
  Arc(10);
  Arc(10, "", {0, 90, 0})->Widening = {0, 2};
  auto box = game::RacetrackTemplateShapes::Box("box", {8, 1, 10}, {0, 0, 5}, 40);
  Warped w = Warp(*box, 10.0f);
  auto path = Track()->Path();
  // A corner at the end, right side (x = 4): on the widened road's edge, 6 to the right.
  float segZ;
  auto seg = path->GetSegmentAndOffset(20.0f, segZ);
  eng::Vector3 expected = eng::MultiplyPoint3x4(seg->GetSegmentToTrack(segZ), {6, 0.5f, segZ});
  bool found = false;
  for (auto v : w.mesh->vertices()) found = found || Near(v, expected, 1e-3f);
  EXPECT_TRUE(found);
  // The start of the curve turns nothing yet: a corner at (4, 0.5, 0) stays put, 10 along.
  found = false;
  for (auto v : w.mesh->vertices()) found = found || Near(v, {4, 0.5f, 10}, 1e-3f);
  EXPECT_TRUE(found);
}

TEST_F(WarpTest, GeneratedCoordinatesRunAlongThePath) {
  Arc(40);
  // A flat top face at x in [1, 2], z in [0, 1]; path distance starts at 10.
  auto mesh = Triangles({{1, 0, 0}, {1, 0, 1}, {2, 0, 0}}, {0, 1, 2});
  RacetrackUVGenerator* g = Generator();
  Warped plain = Warp(*mesh, 10.0f, 1.0f, false, {g});
  EXPECT_EQ(plain.mesh->uv(0)[1], eng::Vector2(1, 11));  // u = x', v = d
  g->Rotation = 90;
  g->Scale = {2, 4};
  g->Offset = {0.5f, 0};
  Warped turned = Warp(*mesh, 10.0f, 1.0f, false, {g});
  eng::Vector2 uv = turned.mesh->uv(0)[1];  // x' = 1, d = 11: u = d, v = -x' before scaling
  EXPECT_NEAR(uv.x, 11.0f / 2 + 0.5f, 1e-4f);
  EXPECT_NEAR(uv.y, -1.0f / 4, 1e-4f);
}

TEST_F(WarpTest, FacesQualifyBySideAndAngle) {
  Arc(40);
  std::vector<eng::Vector3> corners;
  for (auto part : {Tilted(29, 0), Tilted(31, 3)})
    corners.insert(corners.end(), part.begin(), part.end());
  // A face pointing down: the up-facing triangle wound the other way.
  corners.insert(corners.end(), {{6, 0, 0}, {7, 0, 0}, {6, 0, 1}});
  auto mesh = Triangles(corners, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  auto generated = [](const Warped& w, int vertex) {
    return w.mesh->uv(0)[vertex] != eng::Vector2(7, 7);
  };

  Warped top = Warp(*mesh, 0.0f, 1.0f, false, {Generator()});
  EXPECT_TRUE(generated(top, 0));   // 29 degrees: within 30
  EXPECT_FALSE(generated(top, 3));  // 31 degrees: not
  EXPECT_FALSE(generated(top, 6));
  Warped bottom =
      Warp(*mesh, 0.0f, 1.0f, false, {Generator(game::RacetrackUVGenerationSide::Bottom)});
  EXPECT_FALSE(generated(bottom, 0));
  EXPECT_TRUE(generated(bottom, 6));
  Warped both =
      Warp(*mesh, 0.0f, 1.0f, false, {Generator(game::RacetrackUVGenerationSide::TopAndBottom)});
  EXPECT_TRUE(generated(both, 0) && generated(both, 6));
}

TEST_F(WarpTest, SharedCornersAndCompetingGenerators) {
  Arc(40);
  // Triangle 0 is flat (qualifies), triangle 1 is a wall sharing vertex 1 with it.
  auto mesh =
      Triangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}}, {0, 1, 2, 1, 3, 4});
  RacetrackUVGenerator* first = Generator();
  RacetrackUVGenerator* second = Generator();
  second->Offset = {100, 0};
  Warped w = Warp(*mesh, 0.0f, 1.0f, false, {first, second});
  EXPECT_EQ(w.mesh->uv(0)[1].x, 100.0f);            // shared corner, claimed by the later generator
  EXPECT_EQ(w.mesh->uv(0)[3], eng::Vector2(7, 7));  // the wall's own corners keep the template's

  // Nothing qualifies: the copy keeps the template's coordinates.
  auto wall = Triangles({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
  EXPECT_EQ(Warp(*wall, 0.0f, 1.0f, false, {first}).mesh->uv(0), wall->uv(0));
}

TEST_F(WarpTest, RemovedFacesAreNotConsidered) {
  Arc(40);
  // A flat sliver lying on the start plane (z within 0.001), and a flat face further on.
  auto mesh =
      Triangles({{0, 0, 0}, {0, 0, 0.0005f}, {1, 0, 0}, {0, 0, 0.5f}, {0, 0, 2}, {1, 0, 0.5f}},
                {0, 1, 2, 3, 4, 5});
  Warped w = Warp(*mesh, 0.0f, 1.0f, false, {Generator()}, true);
  EXPECT_EQ(w.mesh->GetTriangles(0), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(w.mesh->uv(0)[0], eng::Vector2(7, 7));
  EXPECT_NE(w.mesh->uv(0)[3], eng::Vector2(7, 7));
}

TEST_F(WarpTest, CollisionMeshesMoveOnly) {
  Arc(40);
  auto box = game::RacetrackTemplateShapes::Box("box", {2, 1, 4}, {0, 0, 2}, 1);
  box->RecalculateTangents();
  Warped w = Warp(*box, 10.0f, 1.0f, true, {Generator()});
  EXPECT_EQ(w.mesh->normals(), box->normals());
  EXPECT_EQ(w.mesh->uv(0), box->uv(0));
  EXPECT_EQ(w.mesh->tangents(), box->tangents());
  EXPECT_TRUE(Near(w.mesh->vertices()[0], box->vertices()[0] + eng::Vector3(0, 0, 10)));
}

// Lookups kept from an earlier warp in the same place give the very floats a fresh warp gives,
// and a new path (after an edit, perhaps at the freed one's address) never sees the old ones.
TEST_F(WarpTest, KeptLookupsGiveTheFreshWarp) {
  game::RacetrackCurve* curve = Arc(12, "", {4, 35, -6});
  Arc(12, "", {-3, -20, 5});
  auto box = game::RacetrackTemplateShapes::Box("box", {6, 1, 10}, {0, 0, 5}, 40);
  const game::RacetrackWidenRanges::Ranges ranges{{-3, -1, 0}, {1, 3, 0}};
  auto collision = [&] {
    Warped w{nullptr, {}, VertexInfo(*box)};
    w.info.Measure(w.vertices.Vertices, eng::Matrix4x4(1));
    game::RacetrackPathSection section{Track()->Path(), 6.0f, 6.0f + w.info.Length * 1.2f};
    return RacetrackBuilder::WarpCollisionVertices(
        box->vertices(), w.info, section, 1.2f, eng::Matrix4x4(1), eng::Matrix4x4(1),
        eng::Matrix4x4(1), ranges, "box collision");
  };
  auto fresh = [&] {
    RacetrackBuilder::ForgetPathLookups();
    return collision();
  };
  auto same = [](const std::vector<eng::Vector3>& a, const std::vector<eng::Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
  };
  const std::vector<eng::Vector3> before = fresh();
  Warp(*box, 6.0f, 1.2f, false, {}, false, ranges);  // the render mesh first, as a copy does
  EXPECT_TRUE(same(collision(), before));

  curve->Angles.y = -35;
  Track()->InvalidatePath();
  const std::vector<eng::Vector3> edited = collision();
  EXPECT_FALSE(same(edited, before));
  EXPECT_TRUE(same(edited, fresh()));
}

}  // namespace
}  // namespace test
