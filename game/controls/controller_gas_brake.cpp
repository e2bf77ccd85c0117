/*
 * Turns the one-touch drive, the keys and the gamepad triggers into throttle, brake and handbrake
 * values on the spawned car. The wheel calls Move, which takes the direction from the gearbox;
 * Update reads keys and triggers, sets the direction itself and passes it to the gearbox. Both
 * ways of letting go end in StopGasAndBrake. The car is looked up anew for each action, and
 * without one the pedal writes are skipped.
 */
#include "game/controls/controller_gas_brake.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/vehicle/car_controller.h"
#include "game/controls/controller_camera.h"
#include "game/controls/gear_box.h"
#include "game/controls/steer_keys.h"
#include "game/framework/game_flow.h"

namespace game {

eng::CarController* ControllerGasBrake::Car() {
  return SpawnedCarPhysics();
}

void ControllerGasBrake::BrakeLights(bool on) {
  if (GameFlow* flow = GameFlow::Find()) flow->SpawnedCarBrakeLight(on);
}

void ControllerGasBrake::Move(bool status) {
  IsMove = status;
  eng::CarController* car = Car();
  if (!car) return;
  if (status) {
    // ThrottleDown and ReverseDown leave Brake alone, so the full brake set by an earlier
    // StopGasAndBrake has to be cleared here or it would stay on against the throttle.
    car->Brake = 0;
    // The gear is read at the moment of the press; Move does not follow a gear change made while
    // the wheel stays held.
    if (GearBox::Instance()->CurrentGear() == GearBoxType::R)
      ReverseDown();
    else
      ThrottleDown();
  } else {
    car->Throttle = 0;
    StopGasAndBrake();
  }
}

void ControllerGasBrake::ThrottleDown() {
  BrakeLights(false);
  if (eng::CarController* car = Car()) {
    car->Handbrake = 0;
    car->Throttle = 1;
  }
}

void ControllerGasBrake::ThrottleUp() {
  if (eng::CarController* car = Car()) car->Throttle = 0;
}

void ControllerGasBrake::ReverseDown() {
  BrakeLights(false);
  if (eng::CarController* car = Car()) {
    car->Throttle = -1;
    car->Handbrake = 0;
  }
}

void ControllerGasBrake::ReverseUp() {
  if (eng::CarController* car = Car()) car->Throttle = 0;
}

void ControllerGasBrake::BrakeDown() {
  BrakeLights(true);
  if (eng::CarController* car = Car()) {
    car->Brake = 1;
    car->Handbrake = 1;
  }
}

void ControllerGasBrake::BrakeUp() {
  BrakeLights(false);
  if (eng::CarController* car = Car()) {
    car->Throttle = 0;
    car->Brake = 0;
  }
}

void ControllerGasBrake::StopGasAndBrake() {
  if (eng::CarController* car = Car()) {
    car->Handbrake = 1;
    car->Throttle = 0;
    car->Brake = 1;
  }
}

void ControllerGasBrake::PlayGasAndBrake() {
  if (eng::CarController* car = Car()) {
    car->Handbrake = 0;
    car->Brake = 0;
  }
}

void ControllerGasBrake::SetInputValue(float val) {
  if (eng::CarController* car = Car()) car->Throttle = val;
}

namespace {
// Either key of a pair went down, or the last held one came up.
bool PairDown(eng::KeyCode a, eng::KeyCode b) {
  return eng::Input::GetKeyDown(a) || eng::Input::GetKeyDown(b);
}
bool PairUp(eng::KeyCode a, eng::KeyCode b) {
  // A release counts only once neither key is held: with W and Up both down, letting go of W gives
  // false, and letting go of Up afterwards gives true. The same key passed twice acts as a single
  // key.
  return (eng::Input::GetKeyUp(a) || eng::Input::GetKeyUp(b)) && !eng::Input::GetKey(a) &&
         !eng::Input::GetKey(b);
}
}  // namespace

void ControllerGasBrake::Update() {
  using eng::KeyCode;
  using eng::Input::GetKey;
  using eng::Input::GetKeyDown;
  _pad.Update();
  // With a popup's focus on the arrows, Up and Down move it instead (a pair of W with itself).
  const KeyCode up = SteerKeys::ArrowsForMenu ? KeyCode::W : KeyCode::UpArrow;
  const KeyCode down = SteerKeys::ArrowsForMenu ? KeyCode::S : KeyCode::DownArrow;
  // A drive key or trigger starts playing, as taking hold of the wheel does.
  const bool drive = PairDown(KeyCode::W, up) || _pad.DriveDown();
  const bool reverse = PairDown(KeyCode::S, down) || _pad.ReverseDown();
  // Let go: the last key or trigger of that direction came up.
  const bool driveKeys = GetKey(KeyCode::W) || GetKey(up);
  const bool reverseKeys = GetKey(KeyCode::S) || GetKey(down);
  // Each device's release is checked against the other: with W and the trigger both held, letting
  // go of W keeps the throttle until the trigger comes up too.
  const bool driveUp =
      (PairUp(KeyCode::W, up) && !_pad.DriveHeld()) || (_pad.DriveUp() && !driveKeys);
  const bool reverseUp =
      (PairUp(KeyCode::S, down) && !_pad.ReverseHeld()) || (_pad.ReverseUp() && !reverseKeys);
  if (drive || reverse)
    if (HudFlow* hud = HudFlow::Find()) hud->ShowGamePlay();
  if (drive) {
    if (eng::CarController* car = Car()) car->Brake = 0;
    ThrottleDown();
    GearBox::Instance()->PC(0);
  } else if (driveUp) {
    StopGasAndBrake();
  }
  // Handled after drive, so when both go down in one frame reverse has the last word: throttle -1
  // and PC(1).
  if (reverse) {
    if (eng::CarController* car = Car()) car->Brake = 0;
    ReverseDown();
    GearBox::Instance()->PC(1);
  } else if (reverseUp) {
    StopGasAndBrake();
  }
  if (GetKeyDown(KeyCode::R)) eng::SceneManager::LoadScene(1);
  if (GetKeyDown(KeyCode::P)) ControllerCamera::Instance()->ChangeCamera();
  if (GetKeyDown(KeyCode::H))
    if (HudFlow* hud = HudFlow::Find()) hud->ShowGamePlay();
  if (GetKeyDown(KeyCode::L)) ToggleShadows();
}

void ControllerGasBrake::ToggleShadows() {
  eng::GameObject* go = eng::GameObject::Find("Directional Light");
  eng::Light* light = go ? go->GetComponent<eng::Light>() : nullptr;
  // Leaves before `sd` flips, so the flag changes only together with the light.
  if (!light) {
    eng::Log::Warning(
        "ControllerGasBrake: no light named 'Directional Light' to toggle shadows on");
    return;
  }
  // The flag decides, not the light's current setting: `sd` starts false, so the first press sets
  // soft shadows at strength 0.5.
  if (sd) {
    sd = false;
    light->shadows = eng::LightShadows::None;
  } else {
    sd = true;
    light->shadows = eng::LightShadows::Soft;
    light->shadowStrength = 0.5f;
  }
}

}  // namespace game
