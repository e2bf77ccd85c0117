// The colliders the builder warps: their tags, and how exactly they match the road drawn.
#include <cstring>

#include "engine/physics/mesh_collider.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

using eng::Vector3;

class BuilderCollidersTest : public TrackMeshTest {
 protected:
  /// A collider of the object's own render mesh.
  static void Collide(eng::MeshFilter& filter) {
    filter.gameObject()->AddComponent<eng::MeshCollider>()->SetMesh(
        filter.sharedMesh->vertices(), filter.sharedMesh->GetTriangles(0));
  }
  /// The first copy's clone of the continuous part `name`.
  eng::GameObject* Part(const std::string& name) {
    auto copies = Copies();
    if (copies.empty()) return nullptr;
    eng::Transform* t = copies[0]->transform()->Find(name + " Continuous");
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(BuilderCollidersTest, AnAuthoredTagSurvivesAndUntaggedPiecesBecomeRoad) {
  DeclareTemplate("t/pads", [](eng::GameObject& root) {
    Collide(*AddBox(root, "Road", {8, 0.2f, 10}, 4));
    eng::MeshFilter* pad = AddBox(root, "Pad", {4, 0.1f, 10}, 4, {0, 0.15f, 0});
    pad->gameObject()->tag = "PlatformFast";
    Collide(*pad);
    eng::MeshFilter* pit = AddBox(root, "Pit", {8, 1, 10}, 4, {0, -2, 0});
    pit->gameObject()->tag = "AreaDeath";
    Collide(*pit);
  });
  Arc(30, "t/pads", {0, 40, 0});
  ASSERT_TRUE(game::RacetrackBuilder::Build(*Track(), false));
  ASSERT_TRUE(Part("Road") && Part("Pad") && Part("Pit"));
  EXPECT_EQ(Part("Road")->tag, "Road");
  EXPECT_EQ(Part("Pad")->tag, "PlatformFast");
  EXPECT_EQ(Part("Pit")->tag, "AreaDeath");
}

TEST_F(BuilderCollidersTest, CollisionAndRenderMeshesOfOnePieceAreWarpedAlike) {
  // A piece turned round and moved inside its subtree (as a left kerb is), on a bent, banked
  // road whose last copy ends at the end of the path: every collider vertex is the drawn one,
  // to the bit, seams included.
  DeclareTemplate("t/kerb", [](eng::GameObject& root) {
    eng::GameObject* side = root.CreateChild("Side");
    side->AddComponent<game::RacetrackContinuous>();
    side->transform()->SetLocalPosition({-4.0f, 0.0f, 10.0f});
    side->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    eng::GameObject* kerb = side->CreateChild("Kerb");
    kerb->transform()->SetLocalPosition({0.3f, 0.05f, 0.0f});
    Collide(*AddMesh(*kerb, {0.6f, 0.12f, 10.0f}, 10));
  });
  Arc(23.7f, "t/kerb", {-3, 35, -12});
  Arc(16.3f, "", {4, -60, 8});
  ASSERT_TRUE(game::RacetrackBuilder::Build(*Track(), false));
  int checked = 0;
  for (game::RacetrackTemplateCopy* copy : Copies()) {
    eng::Transform* t = copy->transform()->Find("Side Continuous/Kerb");
    ASSERT_TRUE(t);
    const auto* filter = t->gameObject()->GetComponent<eng::MeshFilter>();
    const auto* collider = t->gameObject()->GetComponent<eng::MeshCollider>();
    ASSERT_TRUE(filter && collider && collider->mesh());
    const auto& drawn = filter->sharedMesh->vertices();
    const auto& solid = collider->mesh()->vertices;
    ASSERT_EQ(drawn.size(), solid.size());
    for (size_t i = 0; i < drawn.size(); ++i, ++checked)
      EXPECT_EQ(std::memcmp(&drawn[i], &solid[i], sizeof(Vector3)), 0)
          << "vertex " << i << ": " << Near(drawn[i], solid[i], 0).message();
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace test
