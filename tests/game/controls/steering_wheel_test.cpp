/*
 * Turns the on-screen steering wheel with simulated fingers and checks its limit, its spring-back
 * and what reaches the car. Finger travel around the centre adds to wheel->rotation, positive
 * clockwise, while the picture's z angle runs the other way. The rotation relative to maxAngle
 * gives the static CarSteeringWheel::axis, and the car's steer input follows as frames run.
 * Releasing a drag enables SteeringWheelRotateBack, which takes the rotation to 0 and then
 * disables itself. Rotation and picture are separate values, so a test that looks at the picture
 * presets both with opposite signs.
 */
#include "engine/core/game_object.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/controls/steering_wheel_rotate_back.h"
#include "game/flow/hud_manager.h"
#include "game/save/steering_models.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::CarSteeringWheel;

class SteeringWheelTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    LoadLevel();
    // These pointers belong to the level loaded just above. A test that loads another level must
    // not use them afterwards.
    wheel = eng::GameObject::Find("CarSteeringWheel")->GetComponent<CarSteeringWheel>();
    picture = eng::GameObject::Find("SteeringWheel")->transform();
    centre = Centre("SteeringWheel");
  }
  /// Takes hold at finger angle `from` and circles to `to` in 10-degree steps.
  void Circle(float from, float to) {
    Down(OnCircle(centre, from));
    float step = to > from ? 10.0f : -10.0f;
    // The 0.01 keeps rounding from dropping the last step. The finger is still down at the end, so
    // the caller decides when to let go. Going round in steps matters because a position alone
    // cannot tell 570 degrees of travel from 210.
    for (float a = from + step; step > 0 ? a <= to + 0.01f : a >= to - 0.01f; a += step)
      MoveTo(OnCircle(centre, a));
  }
  // The angle reads back between 0 and 360, so a picture turned by -100 shows as 260.
  float WheelZ() const { return picture->localEulerAngles().z; }

  CarSteeringWheel* wheel = nullptr;
  eng::Transform* picture = nullptr;
  eng::Vector2 centre;
};

TEST_F(SteeringWheelTest, TakingHoldStartsDrivingWithoutTurningTheWheel) {
  picture->SetLocalEulerAngles({0, 0, 30});
  wheel->rotation = -30;
  // The finger lands at 70 degrees while the wheel stands at -30, so a wheel that jumped to the
  // finger would show here.
  Down(OnCircle(centre, 70));
  EXPECT_NEAR(WheelZ(), 30, 1e-3);
  EXPECT_FLOAT_EQ(wheel->rotation, -30);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay());
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1) << "holding the wheel drives";
  EXPECT_FLOAT_EQ(Physics()->Brake, 0);
}

TEST_F(SteeringWheelTest, CirclingClockwiseTurnsRightUpToTheLimit) {
  struct Row {
    float maxAngle;
    float circled;  // degrees of finger travel
    float rotation;
  } rows[] = {
      {360, 90, 90},    // within the limit the wheel follows the finger
      {540, 570, 540},  // one and a half turns and more: held at the limit
      {360, 720, 360},
  };
  for (const Row& r : rows) {
    // The rows share one loaded level, so the turn left by the row before has to be cleared from
    // both the rotation and the picture.
    wheel->rotation = 0;
    picture->SetLocalEulerAngles({0, 0, 0});
    wheel->maxAngle = r.maxAngle;
    Circle(0, r.circled);
    EXPECT_NEAR(wheel->rotation, r.rotation, 0.05) << r.maxAngle << " " << r.circled;
    // With a limit of 360, a rotation of 90 gives a quarter of returnValue.
    EXPECT_NEAR(CarSteeringWheel::axis, wheel->returnValue / r.maxAngle * wheel->rotation, 1e-3);
    Frames(1);
    EXPECT_NEAR(Physics()->Steer, 0.95f * CarSteeringWheel::axis, 1e-3)
        << "the steer input follows";
    Up(OnCircle(centre, r.circled));
  }
  // Further circling at the limit leaves it there; turning back comes off it at once.
  wheel->rotation = 0;
  picture->SetLocalEulerAngles({0, 0, 0});
  wheel->maxAngle = 540;
  Circle(0, 600);
  EXPECT_FLOAT_EQ(wheel->rotation, 540);
  EXPECT_NEAR(WheelZ(), 180, 0.01) << "the picture shows -540";
  // Travel beyond the limit is not stored. Going back from 600 to 550 takes 50 degrees off at
  // once, 540 - 50 = 490, whereas a stored overshoot would still leave the wheel at 540.
  for (float a = 590; a >= 550; a -= 10) MoveTo(OnCircle(centre, a));
  EXPECT_NEAR(wheel->rotation, 490, 0.05);
}

TEST_F(SteeringWheelTest, CrossingTheTopIsASmallStep) {
  Circle(170, 190);  // finger angle +170 .. +180 | -180 .. -170
  EXPECT_NEAR(wheel->rotation, 20, 0.05);
  // The second hold goes on from the turn it finds: 20 - 40 = -20.
  Circle(190, 150);
  EXPECT_NEAR(wheel->rotation, -20, 0.05) << "counter-clockwise steers left";
  EXPECT_LT(CarSteeringWheel::axis, 0);
}

TEST_F(SteeringWheelTest, ReleasedWheelSpringsBackAtItsSpeedThenStops) {
  auto* back = picture->gameObject()->GetComponent<game::SteeringWheelRotateBack>();
  wheel->rotation = 100;
  picture->SetLocalEulerAngles({0, 0, -100});
  // Enabling the component by hand stands in for the release of a drag, so the starting angle is
  // exactly 100.
  back->SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(wheel->rotation, 100 - 500.0f / 60, 1e-3) << "8.33 degrees per frame at 60 fps";
  EXPECT_NEAR(WheelZ(), 360 - wheel->rotation, 1e-2);
  int frames = 1;
  // The comparison with 0 is exact because the last step has to land on 0 and not swing past it.
  // The cap of 100 frames turns a wheel that never arrives into a failure instead of an endless
  // loop.
  while (wheel->rotation != 0 && frames < 100) {
    Frames(1);
    ++frames;
  }
  // 100 / (500 / 60) = 12 frames; single-precision steps may land a frame early.
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 12);
  EXPECT_NEAR(WheelZ(), 0, 1e-3);
  EXPECT_FALSE(back->enabled()) << "switched itself off";
  EXPECT_FLOAT_EQ(CarSteeringWheel::axis, 0);

  // From the left it comes back the same way.
  wheel->rotation = -50;
  back->SetEnabled(true);
  // At 8.33 degrees a frame, 50 degrees take 6 frames.
  Frames(6);
  EXPECT_FLOAT_EQ(wheel->rotation, 0);
}

TEST_F(SteeringWheelTest, DragEndBrakesAndSpringsBackButATapDoesNot) {
  auto* back = picture->gameObject()->GetComponent<game::SteeringWheelRotateBack>();
  Circle(0, 60);
  EXPECT_FALSE(back->enabled()) << "no spring-back while held";
  Up(OnCircle(centre, 60));
  EXPECT_FLOAT_EQ(Physics()->Throttle, 0);
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
  EXPECT_FLOAT_EQ(Physics()->Handbrake, 1);
  // Three frames undo about 25 of the 60 degrees, so the tap below catches the wheel in the middle
  // of its return.
  Frames(3);
  EXPECT_TRUE(back->enabled());
  const float returning = wheel->rotation;
  EXPECT_LT(returning, 60);

  // A tap stops the return and does not start it again.
  Down(centre + eng::Vector2(0, -150));
  Up(centre + eng::Vector2(0, -150));
  Frames(5);
  EXPECT_FALSE(back->enabled());
  EXPECT_FLOAT_EQ(wheel->rotation, returning) << "the wheel stays where the tap caught it";
}

TEST_F(SteeringWheelTest, HidingTheControlsCentresTheSteering) {
  Circle(0, 40);
  EXPECT_GT(CarSteeringWheel::axis, 0);
  EXPECT_GT(Physics()->Steer, 0);
  // The finger is still holding the wheel here, so hiding must clear the steering without waiting
  // for a release.
  game::HudManager::Instance()->HideController();
  EXPECT_FLOAT_EQ(CarSteeringWheel::axis, 0);
  EXPECT_FLOAT_EQ(Physics()->Brake, 1) << "the car brakes as the controls go";
  // The axis is cleared at once, but the car's steer input is only written as frames run.
  Frames(3);
  EXPECT_FLOAT_EQ(Physics()->Steer, 0) << "the car's own steer input is centred too";
}

TEST_F(SteeringWheelTest, HidingTheSteerButtonsCentresTheSteeringToo) {
  LoadLevel(3, 5, 1);
  eng::Vector2 right = Centre("SteerRight");
  Down(right);
  // Ten frames of ramp bring the button to about 1/6, enough to tell it from 0.
  Frames(10);
  EXPECT_GT(Physics()->Steer, 0);
  game::HudManager::Instance()->HideController();
  Frames(3);
  EXPECT_FLOAT_EQ(Physics()->Steer, 0);
}

TEST_F(SteeringWheelTest, ThePictureIsTheEquippedWheel) {
  auto* steer = game::ControllerSteerWheel::Instance();
  EXPECT_EQ(steer->SteeringWheelIcon->sprite.name, "steering_wheel_0");
  game::SteeringModels::Buy(3);
  game::SteeringModels::EquipSteering(3);
  // The icon is read only after Change, the call that brings the picture in line with the equipped
  // model.
  steer->Change();
  EXPECT_EQ(steer->SteeringWheelIcon->sprite.name, "steering_wheel_3");
}

}  // namespace
}  // namespace test
