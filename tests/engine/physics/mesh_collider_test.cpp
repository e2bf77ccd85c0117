/*
 * Checks mesh colliders in their two forms: triangle meshes for fixed ground and convex hulls for
 * moving bodies. SetMesh validates its input and returns false with a logged reason when it
 * refuses it, leaving the earlier mesh in use. Whether the mesh suits its body is judged later,
 * when the simulation runs.
 */
#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using MeshColliderTest = PhysicsTest;

// A flat strip of quads along +Z, like a stretch of road: width w, `n` one-unit pieces.
CollisionMesh Strip(float w, int n) {
  CollisionMesh m;
  // One row more than there are pieces; in each row the even index is the left edge and the odd
  // one the right.
  for (int i = 0; i <= n; ++i) {
    m.vertices.push_back({-w / 2, 0, static_cast<float>(i)});
    m.vertices.push_back({w / 2, 0, static_cast<float>(i)});
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i;
    // This order makes both triangles face up. Piece i owns triangles 2i and 2i + 1, which the ray
    // test relies on.
    m.triangles.insert(m.triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  return m;
}

TEST_F(MeshColliderTest, TriangleMeshCarriesBodiesAndAnswersRays) {
  GameObject* road = GameObject::Create("Road");
  road->transform()->SetPosition({0, 1, -10});
  CollisionMesh strip = Strip(10, 20);
  auto* mesh = road->AddComponent<MeshCollider>();
  ASSERT_TRUE(mesh->SetMesh(strip.vertices, strip.triangles));
  EXPECT_EQ(mesh->triangleCount(), 40);
  GameObject* ball = Ball({0, 4, 0});
  Simulate(2);
  EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.03f);

  RaycastHit hit;
  // The road starts at z = -10, so z = 5.2 is 15.2 along it: piece 15, triangles 30 and 31.
  ASSERT_TRUE(Physics::Raycast({1, 10, 5.2f}, vec3::down, &hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 30);  // quads 15 (z 5..6 in road space starts at -10 offset)
  EXPECT_LE(hit.triangleIndex, 31);
}

TEST_F(MeshColliderTest, ConvexMeshMovesWithADynamicBody) {
  Floor();
  GameObject* rock = GameObject::Create("Rock");
  rock->transform()->SetPosition({0, 3, 0});
  auto* mesh = rock->AddComponent<MeshCollider>();
  mesh->SetConvex(true);
  // A unit cube's corners.
  std::vector<Vector3> v;
  // The three low bits of i pick the signs of x, y and z; i = 5 gives (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // A convex mesh needs no triangles, since the hull is built from the points.
  ASSERT_TRUE(mesh->SetMesh(v, {}));
  rock->AddComponent<Rigidbody>();
  Simulate(3);
  EXPECT_NEAR(rock->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(MeshColliderTest, TriangleMeshOnADynamicBodyIsLeftOutWithAMessage) {
  LogCapture log;
  GameObject* go = GameObject::Create("Slab");
  CollisionMesh strip = Strip(2, 2);
  go->AddComponent<MeshCollider>()->SetMesh(strip.vertices, strip.triangles);
  // The Rigidbody is what makes the mesh unsuitable; without one the same strip would be valid
  // ground.
  go->AddComponent<Rigidbody>();
  Simulate(0.1f);
  EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on 'Slab': a triangle mesh cannot move"), 1);
}

TEST_F(MeshColliderTest, BadMeshesAreRefusedAndTheOldOneStays) {
  GameObject* go = GameObject::Create("Piece");
  auto* mesh = go->AddComponent<MeshCollider>();
  // Four vertices and two triangles, so index 9 is out of range below and the count must still be
  // 2 at the end.
  CollisionMesh good = Strip(4, 1);
  ASSERT_TRUE(mesh->SetMesh(good.vertices, good.triangles));
  struct Row {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const char* why;
  } rows[] = {
      {good.vertices, {0, 1}, "index count 2 is not a multiple of 3"},
      {good.vertices, {0, 1, 9}, "triangle 0 uses vertex 9 but the mesh has 4 vertices"},
      {good.vertices, {0, -1, 2}, "uses vertex -1"},
      {{{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not finite"},
  };
  LogCapture log;
  for (const Row& row : rows) {
    EXPECT_FALSE(mesh->SetMesh(row.vertices, row.triangles));
    EXPECT_TRUE(log.Contains(row.why)) << row.why;
  }
  EXPECT_EQ(mesh->triangleCount(), 2);
  // The count alone could survive a lost shape, so a ray confirms that the old mesh can still be
  // hit.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0.5f}, vec3::down));
}

}  // namespace
}  // namespace eng::testing
