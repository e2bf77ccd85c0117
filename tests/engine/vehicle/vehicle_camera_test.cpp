/*
 * Moves a bare target transform about and checks where the camera rig ends up and what it faces in
 * its follow, attach and look-at modes. No car is built and no road is needed, because the rig
 * reads only the target's transform. The fixture links the rig to the target in SetUp, and the
 * tests then place the target, run frames and compare. Damped values are given seconds to settle,
 * while undamped ones are checked after a single frame.
 */
#include "engine/vehicle/vehicle_camera.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::testing {
namespace {

class VehicleCameraTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = GameObject::Create("Car")->transform();
    rig = GameObject::Create("CameraRig")->AddComponent<VehicleCamera>();
    rig->target = car;
  }
  Transform* car = nullptr;
  VehicleCamera* rig = nullptr;
};

TEST_F(VehicleCameraTest, SmoothFollowSettlesBehindAndAboveTheTarget) {
  // The rig is not reset between headings, so it swings on from the last one: 0 to 90, then 90 to
  // 200.
  for (float heading : {0.0f, 90.0f, 200.0f}) {
    car->SetPositionAndRotation({10, 2, -4}, Euler(0, heading, 0));
    Simulate(4);
    Vector3 behind = car->position() - car->forward() * rig->distance;
    Vector3 cam = rig->transform()->position();
    EXPECT_NEAR(cam.x, behind.x, 0.05f) << heading;
    EXPECT_NEAR(cam.z, behind.z, 0.05f) << heading;
    EXPECT_NEAR(cam.y, car->position().y + rig->height, 0.05f) << heading;
    Vector3 aim = car->position() + Vector3(0, rig->height * rig->viewHeightRatio, 0);
    // Above 0.9999 the view direction is within about 0.8 degrees of the aim point.
    EXPECT_GT(Dot(rig->transform()->forward(), Normalized(aim - cam)), 0.9999f) << heading;
  }
}

TEST_F(VehicleCameraTest, FollowLagsInHeightAndHeadingThenCatchesUp) {
  // Lets the rig settle behind heading 0 first, so that the jump below starts from a known place.
  Simulate(3);
  car->SetPositionAndRotation({0, 10, 0}, Euler(0, 90, 0));
  Engine::Tick(1.0f / 60);
  Vector3 cam = rig->transform()->position();
  EXPECT_LT(cam.y, 10 + rig->height - 1);  // still rising
  EXPECT_LT(cam.x, -0.1f);                 // swinging round behind the new heading...
  EXPECT_GT(cam.x, -3);                    // ...but not there yet
  // Only the heading lags, not the distance: the rig swings round on a circle about the target.
  // The height is zeroed because it is still catching up.
  EXPECT_NEAR(Distance(Vector3(cam.x, 0, cam.z), Vector3(0)), rig->distance, 1e-3f);
  Simulate(4);
  cam = rig->transform()->position();
  EXPECT_NEAR(cam.y, 10 + rig->height, 0.05f);
  EXPECT_NEAR(cam.x, -rig->distance, 0.05f);  // behind a car facing +X
}

TEST_F(VehicleCameraTest, FollowParametersApplyFromTheNextFrame) {
  Simulate(3);
  rig->distance = 12;
  rig->height = 8;
  rig->viewHeightRatio = 0.2f;
  Engine::Tick(1.0f / 60);
  EXPECT_NEAR(rig->transform()->position().z, -12, 1e-3f);  // distance is not damped
  Simulate(4);
  EXPECT_NEAR(rig->transform()->position().y, 8, 0.05f);
}

TEST_F(VehicleCameraTest, AttachToSitsOnAPointOfTheTarget) {
  rig->SwitchToAttach();
  ASSERT_EQ(rig->mode(), VehicleCameraMode::AttachTo);
  // A pitch as well as a heading shows that the rig takes over the target's full rotation. One
  // frame is enough, as this mode has no damping.
  car->SetPositionAndRotation({3, 1, 7}, Euler(10, 45, 0));
  Engine::Tick(1.0f / 60);
  EXPECT_LT(Distance(rig->transform()->position(), car->TransformPoint(rig->attachOffset)), 1e-4f);
  EXPECT_NEAR(Angle(rig->transform()->rotation(), car->rotation()), 0, 0.01f);
}

TEST_F(VehicleCameraTest, LookAtStaysAndTurnsToTheTarget) {
  rig->transform()->SetPosition({-5, 3, 0});
  rig->SwitchToLookAt();
  car->SetPosition({20, 0, 30});
  Simulate(0.5f);
  // Exact equality holds because this mode only turns the rig and leaves its position alone.
  EXPECT_EQ(rig->transform()->position(), Vector3(-5, 3, 0));
  Vector3 to = Normalized(car->position() - rig->transform()->position());
  EXPECT_GT(Dot(rig->transform()->forward(), to), 0.9999f);
}

TEST_F(VehicleCameraTest, SwitchesDoNothingWhileDisabled) {
  rig->SetEnabled(false);
  rig->SwitchToLookAt();
  rig->SwitchToAttach();
  EXPECT_EQ(rig->mode(), VehicleCameraMode::SmoothFollow);
  // The component is enabled again before its object is switched off, so that the second refusal
  // comes from the inactive object alone.
  rig->SetEnabled(true);
  rig->gameObject()->SetActive(false);
  rig->SwitchToLookAt();
  EXPECT_EQ(rig->mode(), VehicleCameraMode::SmoothFollow);
  rig->gameObject()->SetActive(true);
  rig->SwitchToLookAt();
  EXPECT_EQ(rig->mode(), VehicleCameraMode::LookAt);
}

TEST_F(VehicleCameraTest, WithoutATargetTheRigStaysWhereItWasPut) {
  rig->target.Reset();
  rig->transform()->SetPosition({1, 2, 3});  // a spawn point before the car exists
  Simulate(1);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 2, 3));
  rig->target = car;
  // No frame runs between setting the target and destroying it, so the rig had no chance to follow
  // it. From here on the car pointer must not be used.
  DestroyImmediate(car->gameObject());  // a destroyed target reads as empty too
  Simulate(1);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace eng::testing
