/*
 * Tests the autopilot from the inside out: steering on bare vectors, then speed and road position
 * on tracks parsed from inline JSON, then the whole loop in the main scene. In the scene tests the
 * autopilot drives through a touch of its own, so the checks read the pressed pointers, the wheel
 * axis and the pedal before they look at the car's motion. Engaged is a static switch, set before
 * a level loads and cleared afterwards.
 */
#include "game/controls/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_gas_brake.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/flow/hud_manager.h"
#include "game/level/level_builder.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_file.h"
#include "tests/game/controls/driving_fixture.h"
#include "tests/support/fresh_test.h"

namespace test {
namespace {

using eng::Vector3;
using game::Autopilot;

TEST(AutopilotSteer, TurnsTowardTheAimAcrossTheRoad) {
  const Vector3 up(0, 1, 0);
  // The car sits at the origin and full lock is 30 degrees, so the expected steer is the angle to
  // the aim divided by 30, clamped to -1..1, with right positive. The fourth row puts the aim 10 *
  // tan(15) = 2.68 to the right at 10 ahead, which gives 15 / 30 = 0.5. The rows with a turned up
  // or forward check that right comes from the car's frame and not from the world axes.
  struct Row {
    Vector3 forward, up, target;
    float steer;
    const char* why;
  } rows[] = {
      {{0, 0, 1}, up, {0, 0, 10}, 0, "straight ahead"},
      {{0, 0, 1}, up, {10, 0, 10}, 1, "45 degrees right: past full lock"},
      {{0, 0, 1}, up, {-10, 0, 10}, -1, "45 degrees left"},
      {{0, 0, 1}, up, {std::tan(15 * eng::kDeg2Rad) * 10, 0, 10}, 0.5f, "15 of 30 degrees right"},
      {{0, 0, 1}, up, {-5, 0, -10}, -1, "behind on the left"},
      {{1, 0, 0}, up, {10, 0, -10}, 1, "facing +X, -Z is to the right"},
      {{0, 0, 1}, up, {0, 5, 0}, 0, "aim straight above: no direction"},
      // Upside down at the top of a loop, the road's right is the world's left.
      {{0, 0, 1}, {0, -1, 0}, {-10, 0, 10}, 1, "upside down, world left is the car's right"},
      {{0, 1, 0}, {0, 0, -1}, {0, 10, 0}, 0, "climbing a wall: straight up the road"},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(Autopilot::SteerToward(Vector3(0), r.forward, r.up, r.target, 30), r.steer, 1e-4f)
        << r.why;
}

// Tracks made from track-file text, in a fresh engine.
class AutopilotRoadTest : public ::test::FreshTest {
 protected:
  // A parse error fails the test with the parser's message but does not stop it, because
  // EXPECT_TRUE carries on to Build.
  static game::Racetrack* Track(const char* json) {
    game::RacetrackDesc desc;
    eng::json::Error error;
    EXPECT_TRUE(game::RacetrackFile::Parse(json, desc, &error)) << error.Message();
    return game::RacetrackFile::Build(desc, *eng::GameObject::Create("Track"));
  }
};

TEST_F(AutopilotRoadTest, TargetSpeedSlowsForTheBendAheadButNotForClimbsOrJumps) {
  // 100 m straight, a quarter circle of radius 20 to the right, 100 m straight.
  auto path = Track(R"({"Curves": [{"Length": 100}, {"Length": 31.4159, "Angles": [0, 90, 0]},
                                   {"Length": 100}]})")->Path();
  // A bend of radius r can be held at sqrt(grip * r), here sqrt(9 * 20) = 13.4.
  const float grip = 9, decel = 8, corner = std::sqrt(grip * 20);
  // The preview ends at 0 + 60 = 60 m and the bend starts at 100, so the result is the largest
  // float, which stands for no limit.
  EXPECT_EQ(Autopilot::TargetSpeed(*path, 0, 60, grip, decel), std::numeric_limits<float>::max())
      << "no bend within the preview";
  EXPECT_NEAR(Autopilot::TargetSpeed(*path, 105, 60, grip, decel), corner, 0.1f * corner)
      << "in the bend: what the tyres hold";
  // From 70 m the bend is 30 m away, so the speed that can still be shed is sqrt(180 + 2 * 8 * 30)
  // = sqrt(660), about 25.7.
  const float before = Autopilot::TargetSpeed(*path, 70, 60, grip, decel);
  EXPECT_NEAR(before, std::sqrt(corner * corner + 2 * decel * 30), 0.15f * before)
      << "30 m before: what can still be braked away";

  // A loop bends the road only up and over: nothing to brake for.
  auto loop = Track(R"({"Curves": [{"Length": 50}, {"Length": 60, "Angles": [-180, 0, 0]},
                                   {"Length": 60, "Angles": [-360, 0, 0]}, {"Length": 50}]})")
                  ->Path();
  // The preview reaches 30 + 70 = 100 m, well into the loop that starts at 50, so the curved road
  // is seen and still sets no limit.
  EXPECT_EQ(Autopilot::TargetSpeed(*loop, 30, 70, grip, decel), std::numeric_limits<float>::max());

  // A bend beyond a gap is braked for after the landing, not before the take-off.
  auto jump = Track(R"({"Curves": [{"Length": 50}, {"Length": 10, "IsJump": true},
                                   {"Length": 5}, {"Length": 31.4159, "Angles": [0, 90, 0]}]})")
                  ->Path();
  // The bend starts at 65 m and the preview ends at 20 + 70 = 90, so distance alone would not hide
  // it. The gap from 50 to 60 m is what keeps it out of the result.
  EXPECT_EQ(Autopilot::TargetSpeed(*jump, 20, 70, grip, decel), std::numeric_limits<float>::max());
}

TEST_F(AutopilotRoadTest, DistanceAlongReadsTheRoadWhereTheCarIs) {
  // A loop: its top passes 10-odd metres over the road below it.
  auto path = Track(R"({"Curves": [{"Length": 50}, {"Length": 40, "Angles": [-180, 0, 0]},
                                   {"Length": 40, "Angles": [-360, 0, 0]}, {"Length": 50}]})")
                  ->Path();
  const float top = 70;  // half way round
  const Vector3 atTop = game::PoseOnRoad(*path, top, 0, 0.5f).Position;
  // The third argument is a guess at where the car is. It is 2 m short here, and the answer must
  // still come from the position.
  EXPECT_NEAR(Autopilot::DistanceAlong(*path, atTop, top - 2, 60), top, 0.5f);
  // One metre right of the centre line and half a metre up: an offset from the road must not shift
  // the distance along it.
  const Vector3 onStraight = game::PoseOnRoad(*path, 20, 1, 0.5f).Position;
  EXPECT_NEAR(Autopilot::DistanceAlong(*path, onStraight, 18, 60), 20, 0.5f);
  // Put back far behind (a revive): found by searching the whole road.
  EXPECT_NEAR(Autopilot::DistanceAlong(*path, onStraight, 150, 60), 20, 0.5f);
}

// The autopilot in the main scene, on the real first level.
class AutopilotDrivingTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // Comes after the base SetUp, which registers the test road for the level names; in the other
    // order the test road would be registered last.
    game::LevelBuilder::RegisterLevels(eng::ContentDir());
    Autopilot::Engaged = true;
  }
  void TearDown() override {
    // The switch is static and would outlive this test, so later tests would find the autopilot
    // still driving.
    Autopilot::Engaged = false;
    DrivingTest::TearDown();
  }
  static bool FingerDown() {
    auto p = eng::Input::PressedPointers();
    return std::find(p.begin(), p.end(), Autopilot::Finger) != p.end();
  }
  // Looks the track up on each call, so it follows a reload, but a level must be loaded first.
  static std::shared_ptr<const game::RacetrackPath> Road() {
    return eng::FindObjectOfType<game::Racetrack>()->Path();
  }
  /// Puts the car (at rest) on the road `s` metres along, `lateral` to the right.
  static void OnRoad(float s, float lateral) {
    // Takes the pose from the loaded track's own path, unlike Teleport in the base fixture, which
    // uses the test road's geometry.
    game::RoadPose pose = game::PoseOnRoad(*Road(), s, lateral, 0.05f);
    Car()->transform()->SetPositionAndRotation(pose.Position, pose.Rotation);
    // Moving the transform is not enough: speed and spin are cleared too, so that the run starts
    // from rest.
    Body()->SetVelocity(eng::vec3::zero);
    Body()->SetAngularVelocity(eng::vec3::zero);
  }
};

TEST_F(AutopilotDrivingTest, HoldsTheWheelWithItsOwnFingerAndEndsTheTutorialHint) {
  LoadLevel(1, 1);
  Frames(3);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay()) << "its touch started driving";
  EXPECT_FALSE(eng::GameObject::Find("Panel")) << "the hand hint is gone, as after a tap";
  EXPECT_TRUE(FingerDown());
  EXPECT_TRUE(game::ControllerGasBrake::Instance()->IsMove) << "the pedal is held";
  Seconds(2);
  EXPECT_GT(Physics()->ForwardSpeed(), 5);
}

TEST_F(AutopilotDrivingTest, TurnsTheWheelBackToTheCentreFromEitherSide) {
  for (float side : {-2.5f, 2.5f}) {
    LoadLevel(1, 1);
    Frames(3);
    OnRoad(20, side);
    Frames(4);
    // The product is negative when the wheel is turned against the offset: at -2.5 m, left of the
    // centre, the axis must be positive.
    EXPECT_LT(game::CarSteeringWheel::axis * side, 0) << "from " << side << " m the wheel turns the other way";
    EXPECT_FLOAT_EQ(Physics()->Steer,
                    game::ControllerSteerWheel::SteerScale * game::CarSteeringWheel::axis)
        << "it steers through the wheel, nothing else";
    Seconds(3);
    const Vector3 at = Car()->transform()->position();
    // The car has moved on from 20 m, so its distance is measured first and the offset is then
    // taken from the centre line at that same distance.
    const float s = Autopilot::DistanceAlong(*Road(), at, 20, 200);
    EXPECT_LT(eng::Distance(at, game::PoseOnRoad(*Road(), s).Position), 1.2f)
        << "from " << side << " m: back near the centre line";
  }
}

TEST_F(AutopilotDrivingTest, APlayersTouchWinsAndTheAutopilotTakesBackOnRelease) {
  LoadLevel(1, 1);
  Frames(3);
  eng::Vector2 wheel = Centre("SteeringWheel");
  // The player uses finger 0. FingerDown turning false while that finger is pressed also shows
  // that the autopilot's finger has another id.
  Down(wheel, 0);
  Frames(2);
  EXPECT_FALSE(FingerDown()) << "it let go for the player";
  Up(wheel, 0);
  Frames(3);
  EXPECT_TRUE(FingerDown()) << "and takes the wheel again";
  EXPECT_TRUE(game::ControllerGasBrake::Instance()->IsMove);
}

}  // namespace
}  // namespace test
