#include "game/controls/steer_keys.h"

#include "engine/input/input.h"
#include "game/controls/steer_button.h"

namespace game {

namespace {
using eng::KeyCode;
constexpr KeyCode kSteerKeys[] = {KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D};
}  // namespace

bool SteerKeys::LeftHeld() {
  return eng::Input::GetKey(KeyCode::LeftArrow) || eng::Input::GetKey(KeyCode::A);
}

bool SteerKeys::RightHeld() {
  return eng::Input::GetKey(KeyCode::RightArrow) || eng::Input::GetKey(KeyCode::D);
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
