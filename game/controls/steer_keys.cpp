/*
 * Turns held keys into separate left and right ramps whose difference is the steering, so opposite
 * keys held long enough cancel out.
 */
#include "game/controls/steer_keys.h"

#include "engine/input/input.h"
#include "game/controls/steer_button.h"

namespace game {

namespace {
using eng::KeyCode;
constexpr KeyCode kSteerKeys[] = {KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D};

bool Held(KeyCode key) {
  // While the menu owns the arrows they read as not held, so a ramp one of them started falls back
  // to 0.
  const bool arrow = key == KeyCode::LeftArrow || key == KeyCode::RightArrow;
  return !(arrow && SteerKeys::ArrowsForMenu) && eng::Input::GetKey(key);
}
}  // namespace

bool SteerKeys::LeftHeld() {
  return Held(KeyCode::LeftArrow) || Held(KeyCode::A);
}

bool SteerKeys::RightHeld() {
  return Held(KeyCode::RightArrow) || Held(KeyCode::D);
}

bool SteerKeys::Changed() {
  for (KeyCode key : kSteerKeys)
    if (eng::Input::GetKeyDown(key) || eng::Input::GetKeyUp(key)) return true;
  return false;
}

void SteerKeys::Update(float dt) {
  _left = SteerButton::Ramp(_left, LeftHeld(), dt);
  _right = SteerButton::Ramp(_right, RightHeld(), dt);
}

}  // namespace game
