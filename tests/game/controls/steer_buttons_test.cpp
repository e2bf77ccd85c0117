/*
 * Plays the controls that can steer the car against each other: screen buttons, keys, tilt, a
 * gamepad stick and the wheel. A test loads a level with a chosen controller layout, feeds in
 * touches, keys, axis values or an acceleration, lets simulated time pass and reads the result
 * from Physics(). Buttons and keys ramp instead of jumping, so the time between an input and its
 * check is part of the expected number. Held keys, the stick and the acceleration stay in force
 * until they are undone, so the tests let go of them before moving on.
 */
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/controls/controller_accelerator.h"
#include "game/controls/controller_button.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/controls/controller_swipe_ui.h"
#include "game/controls/steer_button.h"
#include "game/flow/hud_manager.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::SteerButton;

class SteerButtonsTest : public DrivingTest {
 protected:
  // The lookup is not checked for null, so call this only after loading layout 1, the one that has
  // the steer buttons.
  static SteerButton* Button(const char* name) {
    return eng::GameObject::Find(name)->GetComponent<SteerButton>();
  }
};

TEST_F(SteerButtonsTest, TheControllerSettingChoosesTheSteeringControl) {
  // Layout 7 stands for an unknown setting: it falls back to the wheel, as 0 does, and logs one
  // warning.
  struct Row {
    int layout;
    bool wheel;
    int warnings;
  } rows[] = {{0, true, 0}, {1, false, 0}, {2, false, 0}, {7, true, 1}};
  for (const Row& r : rows) {
    // Created inside the loop and before LoadLevel, so a row counts just the warnings of its own
    // load.
    eng::LogCapture log;
    LoadLevel(3, 5, r.layout);
    EXPECT_EQ(eng::GameObject::Find("SteeringWheel") != nullptr, r.wheel) << r.layout;
    EXPECT_EQ(eng::GameObject::Find("SteerLeft") != nullptr, r.layout == 1) << r.layout;
    EXPECT_EQ(eng::GameObject::Find("TxtTilt") != nullptr, r.layout == 2) << r.layout;
    EXPECT_EQ(game::ControllerSteerWheel::Instance()->enabled(), r.wheel)
        << "only one control writes the steer input";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "controller layout"), r.warnings) << r.layout;
  }
}

TEST_F(SteerButtonsTest, ButtonsRampUpAndFallFasterAndSteerTheCar) {
  LoadLevel(3, 5, 1);
  SteerButton* right = Button("SteerRight");
  eng::Vector2 at = Centre("SteerRight");
  Down(at);
  Seconds(0.5f - 1.0f / 60);  // the press counted from its own frame
  EXPECT_NEAR(right->inputValue, 0.5f, 0.02f);
  // The value may lag by one frame of ramp, 1/60, and the extra hundredth leaves room for
  // rounding.
  EXPECT_NEAR(Physics()->Steer, right->inputValue, 1.01f / 60) << "at most a frame behind";
  Up(at);
  // Falling from 0.5 at 2.5 a second takes 0.2 s, so the value has just reached 0 here.
  Seconds(0.2f - 1.0f / 60);
  EXPECT_NEAR(right->inputValue, 0, 1e-5) << "down 2.5 times as fast";

  Down(at);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(right->inputValue, 1) << "held for long: clamped at 1";
  Up(at);

  // Both fully held cancel out; the keys A and D press them too.
  eng::Input::QueueKey(eng::KeyCode::A, true);
  eng::Input::QueueKey(eng::KeyCode::D, true);
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(Button("SteerLeft")->inputValue, 1);
  EXPECT_FLOAT_EQ(Physics()->Steer, 0);
  // The right side needs 1 / 2.5 = 0.4 s to fall from 1, so after 0.5 s only the left side's full
  // press is left.
  eng::Input::QueueKey(eng::KeyCode::D, false);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Physics()->Steer, -1) << "left only";
}

TEST_F(SteerButtonsTest, ArrowKeysAndADSteerInEveryLayoutWithTheButtonsRamps) {
  using eng::KeyCode;
  for (int layout : {0, 1}) {
    LoadLevel(3, 5, layout);
    eng::Input::QueueKey(KeyCode::RightArrow, true);
    Seconds(0.5f);
    EXPECT_NEAR(Physics()->Steer, 0.5f, 0.03f) << layout << ": up by 1 a second";
    // D goes down a frame before the arrow is let go, so the right side is held without a gap and
    // climbs on from 0.5 to the clamp at 1.
    eng::Input::QueueKey(KeyCode::D, true);
    Frames(1);
    eng::Input::QueueKey(KeyCode::RightArrow, false);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Physics()->Steer, 1) << layout << ": D still held";
    eng::Input::QueueKey(KeyCode::D, false);
    Seconds(0.2f);
    EXPECT_NEAR(Physics()->Steer, 0.5f, 0.05f) << layout << ": down 2.5 times as fast";
    // The remaining 0.5 needs another 0.2 s, and 0.25 s leaves a few frames to spare.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Physics()->Steer, 0) << layout;
    eng::Input::QueueKey(KeyCode::LeftArrow, true);
    // Two keys for the same side must not add up: the result is -1, not -2.
    eng::Input::QueueKey(KeyCode::A, true);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Physics()->Steer, -1) << layout;
    eng::Input::QueueKey(KeyCode::LeftArrow, false);
    eng::Input::QueueKey(KeyCode::A, false);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Physics()->Steer, 0) << layout;
  }
}

TEST_F(SteerButtonsTest, SlidingOffAButtonReleasesIt) {
  LoadLevel(3, 5, 1);
  eng::Vector2 at = Centre("SteerLeft");
  Down(at);
  EXPECT_TRUE(Button("SteerLeft")->buttonPressed);
  // The pointer moves away while still down, so it is the move that releases the button, not an
  // Up.
  MoveTo(at + eng::Vector2(0, 400));
  EXPECT_FALSE(Button("SteerLeft")->buttonPressed);
}

TEST_F(SteerButtonsTest, TheGasPedalOfTheButtonLayoutIsTheOneTouchDrive) {
  LoadLevel(3, 5, 1);
  eng::Vector2 gas = Centre("ButtonGas");
  Down(gas);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay());
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1);
  Up(gas);
  EXPECT_FLOAT_EQ(Physics()->Brake, 1);
}

TEST_F(SteerButtonsTest, TiltSteersAndTheSwipeAreaOnlyMeasures) {
  LoadLevel();
  // The wheel would write the steer input as well, so it is switched off before the tilt control
  // is added by hand.
  game::ControllerSteerWheel::Instance()->SetEnabled(false);
  eng::GameObject::Create("Tilt")->AddComponent<game::ControllerAccelerator>();
  eng::Input::SetAccelerationOverride({-0.4f, 0, -0.9f});
  Frames(2);
  EXPECT_FLOAT_EQ(Physics()->Steer, -0.4f);
  eng::Input::ClearAccelerationOverride();

  // The ratio is the smaller value over the larger, whichever way the swipe went: 100 / 200 = 0.5
  // and 100 / 400 = 0.25. Two zeros give 1 instead of a division by zero.
  struct Row {
    float begin, now, ratio;
  } rows[] = {{200, 100, 0.5f}, {100, 400, 0.25f}, {0, 0, 1}};
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(game::ControllerSwipeUI::SwipeRatio(r.begin, r.now), r.ratio);
}

// The stick and the keys take over from tilt whenever they steer; the wheel and the buttons
// keep a finger's steering while it is down.
TEST_F(SteerButtonsTest, PadAndKeysOverTiltAndTouchOverPadAndKeys) {
  constexpr int kPad = -50;
  auto stick = [](float x) {
    eng::Input::QueuePadAxis(kPad, eng::PadAxis::LeftX, x);
    Frames(2);
  };
  LoadLevel(3, 5, 2);
  eng::Input::QueuePadAdded(kPad);
  eng::Input::SetAccelerationOverride({0.4f, 0, -0.9f});
  Frames(2);
  EXPECT_FLOAT_EQ(Physics()->Steer, 0.4f) << "tilt steers";
  // The expected values fit a dead zone of 0.2 with the rest stretched to the full range: (0.6 -
  // 0.2) / 0.8 = 0.5, while 0.15 stays inside it.
  struct Row {
    float stick, steer;
  } rows[] = {{-0.15f, 0.4f},  // inside the dead zone: still the tilt
              {-0.6f, -0.5f},  // half-way past the dead zone: half lock, tilt ignored
              {1, 1},
              {0, 0.4f}};      // let go: tilt again
  for (const Row& r : rows) {
    stick(r.stick);
    EXPECT_NEAR(Physics()->Steer, r.steer, 1e-5) << r.stick;
  }
  eng::Input::QueueKey(eng::KeyCode::A, true);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Physics()->Steer, -1) << "a key beats the tilt too";
  eng::Input::QueueKey(eng::KeyCode::A, false);
  // The key's steering needs 0.4 s to fall back to 0, and only then does the tilt show again.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Physics()->Steer, 0.4f);
  eng::Input::ClearAccelerationOverride();

  for (int layout : {0, 1}) {
    LoadLevel(3, 5, layout);
    stick(-1);
    EXPECT_FLOAT_EQ(Physics()->Steer, -1) << layout << ": the stick steers";
    // The stick stays at -1 while the finger is down. A wheel held at its centre is not turned and
    // the right button ramps to 1, so a result of 0 or more fits both layouts and shows that the
    // stick is ignored.
    const eng::Vector2 at = Centre(layout == 0 ? "SteeringWheel" : "SteerRight");
    Down(at);
    Seconds(1.1f);
    EXPECT_GE(Physics()->Steer, 0) << layout << ": a finger down wins";
    Up(at);
    stick(0);
  }
  // The removal is queued like other input, so it needs the frame that follows to take effect
  // before the test ends.
  eng::Input::QueuePadRemoved(kPad);
  Frames(1);
}

}  // namespace
}  // namespace test
