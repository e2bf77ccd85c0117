#include "game/controls/autopilot.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "game/controls/controller_gas_brake.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/flow/hud_manager.h"
#include "game/level/level_path.h"
#include "tests/game/controls/driving_fixture.h"
#include "tests/support/fresh_test.h"

namespace test {
namespace {

using eng::Vector3;
using game::Autopilot;
using game::LevelPath;

TEST(AutopilotSteer, TurnsTowardTheAimAcrossTheGround) {
  struct Row {
    Vector3 forward, target;
    float steer;
    const char* why;
  } rows[] = {
      {{0, 0, 1}, {0, 0, 10}, 0, "straight ahead"},
      {{0, 0, 1}, {10, 0, 10}, 1, "45 degrees right: past full lock"},
      {{0, 0, 1}, {-10, 0, 10}, -1, "45 degrees left"},
      {{0, 0, 1}, {std::tan(15 * eng::kDeg2Rad) * 10, 0, 10}, 0.5f, "15 of 30 degrees right"},
      {{0, 0, 1}, {-5, 0, -10}, -1, "behind on the left"},
      {{1, 0, 0}, {10, 0, -10}, 1, "facing +X, -Z is to the right"},
      {{0, 0.5f, 1}, {0, 3, 10}, 0, "a nose up over a bump changes nothing"},
      {{0, 0, 1}, {0, 5, 0}, 0, "aim straight above: no direction"},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(Autopilot::SteerToward(Vector3(0), r.forward, r.target, 30), r.steer, 1e-4f)
        << r.why;
}

// An L: 10 m along +Z, then 10 m along +X.
class LevelPathTest : public ::test::FreshTest {
 protected:
  static LevelPath* MakeL(eng::GameObject* go) {
    auto* path = go->AddComponent<LevelPath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    return path;
  }
};

TEST_F(LevelPathTest, DistancesAndPointsAlongTheLine) {
  LevelPath* path = MakeL(eng::GameObject::Create("Level"));
  EXPECT_FLOAT_EQ(path->Length(), 20);
  struct Row {
    Vector3 near;
    float s;
  } nearest[] = {{{0, 0, 4}, 4},   {{3, 0, 4}, 4},  {{-2, 5, 7}, 7},
                 {{6, 0, 12}, 16}, {{0, 0, -5}, 0}, {{30, 0, 10}, 20}};
  for (const Row& r : nearest) EXPECT_NEAR(path->DistanceAt(r.near), r.s, 1e-4f) << r.s;
  struct At {
    float s;
    Vector3 point;
  } points[] = {{0, {0, 0, 0}},   {5, {0, 0, 5}},    {10, {0, 0, 10}},
                {15, {5, 0, 10}}, {25, {15, 0, 10}}, {-3, {0, 0, -3}}};
  for (const At& a : points) {
    Vector3 p = path->PointAt(a.s);
    EXPECT_NEAR(eng::Distance(p, a.point), 0, 1e-4f) << a.s << " beyond the ends: straight on";
  }
}

TEST_F(LevelPathTest, FollowsItsObjectAndCopiesWithIt) {
  eng::GameObject* go = eng::GameObject::Create("Level");
  MakeL(go);
  go->transform()->SetPositionAndRotation({100, 2, 0}, eng::Euler(0, 90, 0));
  eng::GameObject* copy = eng::Instantiate(go);
  const LevelPath* path = copy->GetComponent<LevelPath>();
  ASSERT_TRUE(path);
  // Turned 90 degrees right, local +Z is world +X.
  EXPECT_NEAR(eng::Distance(path->PointAt(5), Vector3(105, 2, 0)), 0, 1e-3f);
  EXPECT_NEAR(path->DistanceAt({104, 2, 1}), 4, 1e-3f);
}

TEST_F(LevelPathTest, NoRoadAnswersWithoutFailing) {
  eng::GameObject* go = eng::GameObject::Create("Level");
  go->transform()->SetPosition({1, 2, 3});
  auto* path = go->AddComponent<LevelPath>();
  EXPECT_EQ(path->Length(), 0);
  EXPECT_EQ(path->DistanceAt({5, 5, 5}), 0);
  EXPECT_NEAR(eng::Distance(path->PointAt(7), Vector3(1, 2, 3)), 0, 1e-5f);
}

TEST_F(LevelPathTest, TargetSpeedSlowsForTheBendAheadOnly) {
  // 100 m straight, then a quarter circle of radius 20 to the right.
  std::vector<Vector3> line;
  for (int i = 0; i <= 50; ++i) line.push_back({0, 0, 2.0f * i});
  for (int i = 1; i <= 16; ++i) {
    float a = 90.0f * i / 16 * eng::kDeg2Rad;
    line.push_back({20 - 20 * std::cos(a), 0, 100 + 20 * std::sin(a)});
  }
  auto* path = eng::GameObject::Create("Level")->AddComponent<LevelPath>();
  path->SetPoints(line);
  const float grip = 9, decel = 8, corner = std::sqrt(grip * 20);
  EXPECT_EQ(Autopilot::TargetSpeed(*path, 0, 60, grip, decel), std::numeric_limits<float>::max())
      << "no bend within the preview";
  EXPECT_NEAR(Autopilot::TargetSpeed(*path, 105, 60, grip, decel), corner, 0.1f * corner)
      << "in the bend: what the tyres hold";
  const float before = Autopilot::TargetSpeed(*path, 70, 60, grip, decel);
  EXPECT_NEAR(before, std::sqrt(corner * corner + 2 * decel * 30), 0.15f * before)
      << "30 m before: what can still be braked away";
}

// The autopilot in the main scene, on the test level.
class AutopilotDrivingTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    Autopilot::Engaged = true;
  }
  void TearDown() override {
    Autopilot::Engaged = false;
    DrivingTest::TearDown();
  }
};

TEST_F(AutopilotDrivingTest, StartsDrivingAndEndsTheTutorialHint) {
  LoadLevel(1, 1);
  Frames(1);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay());
  EXPECT_FALSE(eng::GameObject::Find("Panel")) << "the hand hint is gone, as after a tap";
  EXPECT_TRUE(game::ControllerGasBrake::Instance()->IsMove) << "the pedal is held";
  Seconds(2);
  EXPECT_GT(Physics()->ForwardSpeed(), 5);
}

TEST_F(AutopilotDrivingTest, SteersBackToTheCentreFromEitherSide) {
  for (float side : {-4.0f, 4.0f}) {
    LoadLevel();
    Teleport(30, side);
    Frames(2);
    EXPECT_LT(Physics()->Steer * side, 0) << "from " << side << " m it steers the other way";
    Seconds(3);
    const LevelPath* path = eng::FindObjectOfType<LevelPath>();
    ASSERT_TRUE(path);
    const Vector3 at = Car()->transform()->position();
    EXPECT_LT(
        eng::Distance(eng::ProjectOnPlane(at, eng::vec3::up),
                      eng::ProjectOnPlane(path->PointAt(path->DistanceAt(at)), eng::vec3::up)),
        1.0f)
        << "from " << side << " m: back near the centre line";
  }
}

TEST_F(AutopilotDrivingTest, TheLevelsCentreLineIsTheRoads) {
  LoadLevel();
  const LevelPath* path = eng::FindObjectOfType<LevelPath>();
  ASSERT_TRUE(path);
  EXPECT_GT(path->Length(), game::TestTrack::FinishAt);
  for (float s : {0.0f, 90.0f, 150.0f, 200.0f, game::TestTrack::FinishAt}) {
    Vector3 p;
    eng::Quaternion q;
    game::TestTrack::PoseAt(s, 0, p, q);
    EXPECT_NEAR(eng::Distance(path->PointAt(s), p), 0, 0.05f) << s;
  }
}

TEST_F(AutopilotDrivingTest, APlayersTouchWinsAndTheAutopilotTakesBackOnRelease) {
  LoadLevel();
  Frames(2);
  eng::Vector2 wheel = Centre("SteeringWheel");
  Teleport(30, 4);
  Down(wheel);
  Frames(3);
  EXPECT_FLOAT_EQ(Physics()->Steer,
                  game::ControllerSteerWheel::SteerScale * game::CarSteeringWheel::axis)
      << "the wheel's steer, not the autopilot's";
  // The release brakes, and in the same frame, with no finger down, the autopilot drives on.
  Up(wheel);
  EXPECT_TRUE(game::ControllerGasBrake::Instance()->IsMove);
  EXPECT_FLOAT_EQ(Physics()->Handbrake, 0);
  EXPECT_LT(Physics()->Steer, 0);
}

}  // namespace
}  // namespace test
