/*
 * Tests the pedals, the gear lever and the desktop keys by what they leave in the car physics:
 * throttle, brake and handbrake. Touches and keys are queued and take effect in the next frame,
 * while direct calls on the pedals and the lever are checked at once. Several tests are one long
 * sequence in which a check relies on the state left by the step before, so the order of calls
 * matters.
 */
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/controls/controller_camera.h"
#include "game/controls/controller_gas_brake.h"
#include "game/controls/gear_box.h"
#include "game/flow/hud_manager.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::ControllerGasBrake;
using game::GearBox;
using game::GearBoxType;

class GasBrakeTest : public DrivingTest {
 protected:
  // Compares all three inputs together, so a pedal that also disturbs another input is caught.
  static void ExpectInputs(float throttle, float brake, float handbrake, const char* what) {
    EXPECT_FLOAT_EQ(Physics()->Throttle, throttle) << what;
    EXPECT_FLOAT_EQ(Physics()->Brake, brake) << what;
    EXPECT_FLOAT_EQ(Physics()->Handbrake, handbrake) << what;
  }
  // Queues one key change and runs the frame that delivers it. The key stays held until a matching
  // call with false.
  static void Key(eng::KeyCode key, bool down) {
    eng::Input::QueueKey(key, down);
    Frames(1);
  }
};

TEST_F(GasBrakeTest, OneTouchDriveFollowsTheGearReadAtThePress) {
  LoadLevel();
  ControllerGasBrake* gas = ControllerGasBrake::Instance();
  struct Row {
    int lever;
    float throttle;
  } rows[] = {{0, 1}, {1, -1}};
  for (const Row& r : rows) {
    GearBox::Instance()->PC(r.lever);
    // A leftover brake value is planted so that the press has to clear it, not merely find it at
    // zero.
    Physics()->Brake = 0.7f;
    gas->Move(true);
    ExpectInputs(r.throttle, 0, 0, "press");
    gas->Move(false);
    ExpectInputs(0, 1, 1, "release brakes whatever the gear");
  }

  GearBox::Instance()->PC(0);
  gas->Move(true);
  // The lever moves to R while the pedal is held. Throttle stays at 1 and becomes -1 only after a
  // release and a new press.
  GearBox::Instance()->PC(1);
  EXPECT_FLOAT_EQ(Physics()->Throttle, 1) << "the lever changes nothing until the next press";
  gas->Move(false);
  gas->Move(true);
  EXPECT_FLOAT_EQ(Physics()->Throttle, -1);
}

TEST_F(GasBrakeTest, PedalOperationsSetOnlyTheirInputsAndTheBrakeLights) {
  LoadLevel();
  ControllerGasBrake* gas = ControllerGasBrake::Instance();
  ASSERT_TRUE(Car()->CarBrake);
  eng::Material* light = nullptr;
  // Matches part of the name, so a longer material name is found as well. If several match, the
  // last one is used.
  for (auto& m : Car()->CarBrake->CarRenderer->materials())
    if (m->name.find("CarBrakeLight") != std::string::npos) light = m.get();
  ASSERT_TRUE(light);
  // Must be read before BrakeDown, which overwrites the colour that BrakeUp is expected to
  // restore.
  const eng::Color own = light->color();
  gas->BrakeDown();
  ExpectInputs(0, 1, 1, "BrakeDown");
  EXPECT_EQ(light->color(), eng::Color(1, 0, 0, 0.5f)) << "brake lights on";
  // Sets an input between the two brake calls; throttle and brake must still both read 0 after
  // BrakeUp.
  gas->SetInputValue(0.4f);
  gas->BrakeUp();
  ExpectInputs(0, 0, 1, "BrakeUp keeps the handbrake");
  EXPECT_EQ(light->color(), own) << "and the lights get their own colour back";
  // The handbrake is still 1 from BrakeDown at this point, so this also checks that pressing the
  // throttle releases it.
  gas->ThrottleDown();
  ExpectInputs(1, 0, 0, "ThrottleDown");
  // Letting go of this pedal leaves the car rolling with no brake, unlike Move(false), which
  // applies both brakes.
  gas->ThrottleUp();
  ExpectInputs(0, 0, 0, "ThrottleUp");
  gas->ReverseDown();
  ExpectInputs(-1, 0, 0, "ReverseDown");
  gas->StopGasAndBrake();
  ExpectInputs(0, 1, 1, "StopGasAndBrake");
  gas->PlayGasAndBrake();
  ExpectInputs(0, 0, 0, "PlayGasAndBrake");
}

TEST_F(GasBrakeTest, TheLeverSelectsROffZeroAndTheIndicatorsFollow) {
  LoadLevel();
  GearBox* box = GearBox::Instance();
  EXPECT_EQ(box->CurrentGear(), GearBoxType::D) << "every level starts in D";
  // Sprites are compared by name: the selected gear shows its On sprite and the other one its Off
  // sprite.
  EXPECT_EQ(box->D->sprite.name, box->DSpriteOn.name);
  EXPECT_EQ(box->R->sprite.name, box->RSpriteOff.name);

  // The scene's lever snaps to whole numbers; a free lever at 0.5 is already R.
  box->Gear->SetWholeNumbers(false);
  box->Gear->SetValue(0.5f);
  EXPECT_EQ(box->CurrentGear(), GearBoxType::R);
  EXPECT_EQ(box->R->sprite.name, box->RSpriteOn.name);
  EXPECT_EQ(box->D->sprite.name, box->DSpriteOff.name);
  box->Gear->SetValue(0);
  EXPECT_EQ(box->CurrentGear(), GearBoxType::D);

  // By touch: tapping R moves the lever there.
  eng::Vector2 r = Centre("R");
  Down(r);
  Up(r);
  EXPECT_EQ(box->CurrentGear(), GearBoxType::R);
  // The lever is still free to take fractions here, so the exact 1 does not come from snapping.
  EXPECT_EQ(box->Gear->value(), 1);
}

TEST_F(GasBrakeTest, TheArrowKeysDriveLikeWAndS) {
  LoadLevel();
  ASSERT_FALSE(game::HudManager::Instance()->IsShowGamePlay());
  Key(eng::KeyCode::UpArrow, true);
  ExpectInputs(1, 0, 0, "Up pressed");
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay()) << "a drive key starts playing";
  // W goes down before Up is released, so the two overlap. The throttle must hold until the last
  // of them is let go, and only then do the brakes come on.
  Key(eng::KeyCode::W, true);
  Key(eng::KeyCode::UpArrow, false);
  ExpectInputs(1, 0, 0, "W still held");
  Key(eng::KeyCode::W, false);
  ExpectInputs(0, 1, 1, "both released");
  Key(eng::KeyCode::DownArrow, true);
  EXPECT_FLOAT_EQ(Physics()->Throttle, -1);
  EXPECT_EQ(GearBox::Instance()->CurrentGear(), GearBoxType::R);
  Key(eng::KeyCode::DownArrow, false);
  ExpectInputs(0, 1, 1, "Down released");
}

TEST_F(GasBrakeTest, DesktopKeys) {
  LoadLevel();
  Key(eng::KeyCode::S, true);
  EXPECT_FLOAT_EQ(Physics()->Throttle, -1);
  // The key moves the lever as well as the throttle: S selects R, and W further down puts it back
  // to D.
  EXPECT_EQ(GearBox::Instance()->CurrentGear(), GearBoxType::R);
  Key(eng::KeyCode::S, false);
  ExpectInputs(0, 1, 1, "S released");
  Key(eng::KeyCode::W, true);
  ExpectInputs(1, 0, 0, "W pressed");
  EXPECT_EQ(GearBox::Instance()->CurrentGear(), GearBoxType::D);
  Key(eng::KeyCode::W, false);
  ExpectInputs(0, 1, 1, "W released");

  Key(eng::KeyCode::H, true);
  EXPECT_TRUE(game::HudManager::Instance()->IsShowGamePlay());
  Key(eng::KeyCode::P, true);
  EXPECT_EQ(game::ControllerCamera::Instance()->Index(), 1);

  eng::Light* sun = eng::GameObject::Find("Directional Light")->GetComponent<eng::Light>();
  // Starts from Hard, a value that neither press of L is expected to leave, so the change to Soft
  // is sure to come from the key.
  sun->shadows = eng::LightShadows::Hard;
  Key(eng::KeyCode::L, true);
  EXPECT_EQ(sun->shadows, eng::LightShadows::Soft);
  EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);
  // The key is released so that the next call counts as a new press and not as the same one held.
  Key(eng::KeyCode::L, false);
  Key(eng::KeyCode::L, true);
  EXPECT_EQ(sun->shadows, eng::LightShadows::None) << "L twice: no shadows";

  // The capture starts after the level has loaded, so the one scene_loaded it counts belongs to R.
  // Play is then no longer showing, because the restarted level waits for a first input again.
  eng::TraceCapture trace;
  Key(eng::KeyCode::R, true);
  EXPECT_EQ(trace.Count("scene_loaded"), 1) << "R restarts the level";
  EXPECT_FALSE(game::HudManager::Instance()->IsShowGamePlay());
}

}  // namespace
}  // namespace test
