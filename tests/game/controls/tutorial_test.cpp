/*
 * Follows the beginner hints through touches: the hand that teaches holding to drive, and the
 * camera hint. The highest unlocked level, LoadLevel's second argument, decides which hint a scene
 * starts with. Holding the hand panel gives full throttle, which drops to a creep of 0.1 after 1.2
 * s, and the release brakes and removes the panel. The later tests touch the wheel and the buttons
 * near the hints, to check that a touch reaches the control it was meant for.
 */
#include "engine/core/trace.h"
#include "engine/tween/tween.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_camera.h"
#include "game/controls/hand_tutorial_ui.h"
#include "game/flow/hud_manager.h"
#include "game/popups/popup_map.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::HandTutorialUI;

class TutorialTest : public DrivingTest {
 protected:
  // A hint that has been hidden and one that was never created look the same here, as the lookup
  // gives null for both.
  static bool Shown(const char* name) { return eng::GameObject::Find(name) != nullptr; }
};

TEST_F(TutorialTest, HintsFollowTheHighestUnlockedLevel) {
  // The first three rows load the same level and differ only in the highest unlocked one, so the
  // hints cannot depend on the level being played.
  struct Row {
    int level, maxLevel;
    bool hand, cameraHint;
  } rows[] = {
      {1, 1, true, false}, {1, 2, false, true}, {1, 3, false, false}, {5, 60, false, false}};
  for (const Row& r : rows) {
    LoadLevel(r.level, r.maxLevel);
    EXPECT_EQ(Shown("Panel"), r.hand) << r.maxLevel;
    EXPECT_EQ(Shown("HandToDrive"), r.hand) << r.maxLevel;
    EXPECT_FALSE(Shown("ReleaseToBrake"));
    EXPECT_EQ(Shown("ChangeCameraView"), r.cameraHint) << r.maxLevel;
  }
}

TEST_F(TutorialTest, HoldingDrivesAtFullThrottleThenCreeps) {
  LoadLevel(1, 1);
  eng::Vector2 at = Centre("Panel");
  Down(at);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay());
  EXPECT_FALSE(Shown("HandToDrive"));
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1) << "full throttle for 1.2 s";
  // This makes 1.25 s in total, just past the 1.2 s of full throttle.
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(Physics()->Throttle, 0.1f);
  EXPECT_TRUE(Shown("ReleaseToBrake"));
  Seconds(0.75f);
  Up(at);
  EXPECT_FALSE(Shown("Panel")) << "gone for the rest of the scene";
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
  EXPECT_FLOAT_EQ(Physics()->Handbrake, 1);
  EXPECT_TRUE(Shown("SteeringWheel")) << "the wheel takes over";
}

TEST_F(TutorialTest, AnEarlyReleaseStillCreepsOnABrakedCarButNotOnTheWheelsDrive) {
  LoadLevel(1, 1);
  eng::Vector2 at = Centre("Panel");
  Down(at);
  Seconds(0.5f);
  Up(at);
  // The timer started by the touch runs on after the release: at 1.3 s it still sets the creep
  // throttle, with both brakes fully on.
  Seconds(0.8f);
  EXPECT_FLOAT_EQ(Physics()->Throttle, 0.1f);
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
  EXPECT_FLOAT_EQ(Physics()->Handbrake, 1);

  // A player who taps and then holds the wheel within the 1.2 s keeps full throttle.
  LoadLevel(1, 1);
  // The position found before the reload is used again, since the same level puts the panel in the
  // same place.
  Down(at);
  Up(at);
  eng::Vector2 wheel = Centre("SteeringWheel");
  Down(wheel);
  // By now the 1.2 s that began with the tap are over, and their end must not cut the throttle the
  // wheel has set.
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1);
}

TEST_F(TutorialTest, TheCameraHintGoesOnItsFirstUse) {
  LoadLevel(2, 2);
  eng::Vector2 at = Centre("ChangeCameraView");
  Down(at);
  Up(at);
  EXPECT_FALSE(Shown("ChangeCameraView"));
  // The tap that removes the hint also switches the camera, from index 0 to 1, so it is not
  // swallowed.
  EXPECT_EQ(game::ControllerCamera::Instance()->Index(), 1);
}

TEST_F(TutorialTest, TheHandLayerTakesNoTapMeantForAControl) {
  // The WHEELS and settings buttons reach into the layer's part of the screen.
  for (const char* button : {"ButtonSteeringWheel", "ButtonSetting"}) {
    LoadLevel(1, 1);
    // Capturing starts after the load, so only popups caused by the tap are counted.
    eng::TraceCapture trace;
    eng::Vector2 at = Centre(button) + eng::Vector2(0, -50);  // their lower edge
    Down(at);
    Up(at);
    auto popups = trace.OfType("popup");
    ASSERT_EQ(popups.size(), 1u) << button;
    EXPECT_EQ(popups[0]["open"], true);
    EXPECT_TRUE(Shown("HandToDrive")) << "the hint waits for its own touch";
  }
}

TEST_F(TutorialTest, TheFirstTouchOnTheWheelTurnsItAndEndsTheHand) {
  LoadLevel(1, 1);
  eng::Vector2 centre = Centre("SteeringWheel");
  // One touch does two things here: it ends the hand and takes hold of the wheel, so the drag
  // below needs no second press.
  Down(OnCircle(centre, 0));
  EXPECT_FALSE(Shown("HandToDrive"));
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1);
  for (float a = 10; a <= 60; a += 10) MoveTo(OnCircle(centre, a));
  EXPECT_GT(game::CarSteeringWheel::axis, 0) << "the wheel took the drag";
  Up(OnCircle(centre, 60));
  EXPECT_FALSE(Shown("Panel")) << "the lesson ends with the release";
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
}

TEST_F(TutorialTest, TheCameraHintLeavesTheMapButtonFree) {
  eng::Tweens::Install();  // the map closes by its animation
  LoadLevel(2, 2);
  eng::TraceCapture trace;
  // The second point lies 110 to the left of the button's centre and must still open the map, not
  // trigger the camera hint.
  for (eng::Vector2 at : {Centre("ButtonMap"), Centre("ButtonMap") - eng::Vector2(110, 0)}) {
    Down(at);
    Up(at);
    game::PopupMap::Instance()->Hide();
    // Gives the closing animation time to finish, so the next tap does not land on a map that is
    // still open.
    Seconds(0.5f);
  }
  std::vector<eng::Trace::Json> opened;
  // The trace reports closing popups too, so only the opening ones are kept.
  for (auto& e : trace.OfType("popup"))
    if (e["open"].AsBool()) opened.push_back(e);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["name"], "PopupMap");
  EXPECT_EQ(opened[1]["name"], "PopupMap");
  EXPECT_EQ(game::ControllerCamera::Instance()->Index(), 0);
  EXPECT_TRUE(Shown("ChangeCameraView"));
}

}  // namespace
}  // namespace test
