// The progress tracker on a road the builder made: surfaces, colliders and run-time information
// fit together.
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/track/racetrack_progress_tracker.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

class ProgressOnRoadTest : public TrackMeshTest {
 protected:
  void SetUp() override {
    TrackMeshTest::SetUp();
    DeclareTemplate("solid", [](eng::GameObject& root) {
      eng::MeshFilter* road = AddBox(root, "Road", {8, 0.2f, 5}, 5);
      road->gameObject()->AddComponent<eng::MeshCollider>()->SetMesh(
          road->sharedMesh->vertices(), road->sharedMesh->GetTriangles(0));
    });
  }
  game::RacetrackProgressTracker* Car() {
    eng::GameObject* car = eng::GameObject::Create("Car");
    car->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
    auto* t = car->AddComponent<game::RacetrackProgressTracker>();
    eng::Engine::RunFrames(1);
    return t;
  }
};

TEST_F(ProgressOnRoadTest, TheTrackerFollowsABuiltRoad) {
  Arc(10, "solid");
  Arc(10, "", {0, 90, 0});
  Arc(10);
  Arc(6)->IsJump = true;
  Arc(10);
  Root()->transform()->SetPosition({0, 3, 0});
  ASSERT_TRUE(game::RacetrackBuilder::Build(*Track(), false));
  ASSERT_TRUE(Track()->CurveInfos);
  auto* t = Car();

  // Put back on each curve that has road, the car finds that curve below it.
  for (int curve : {0, 1, 2, 4}) {
    SCOPED_TRACE(curve);
    t->currentCurve = curve;
    t->PutCarOnRoad();
    t->currentCurve = curve > 0 ? curve - 1 : 0;  // as if coming from the curve before
    if (curve == 4) t->currentCurve = 2;          // the jump is skipped by the search
    t->FixedUpdate();
    EXPECT_TRUE(t->isAboveRoad);
    EXPECT_EQ(t->currentCurve, curve);
    EXPECT_NEAR(t->transform()->position().y - 3.0f, 0.75f, 0.2f);
  }
  // Over the middle of the gap there is no road, whatever curve the search starts from.
  t->transform()->SetPosition(Curves()[3]->transform()->TransformPoint({0, 1, 3}));
  t->currentCurve = 2;
  t->CurveSearchAhead = 5;
  t->FixedUpdate();
  EXPECT_FALSE(t->isAboveRoad);
}

}  // namespace
}  // namespace test
