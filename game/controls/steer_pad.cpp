/*
 * Turns raw pad axes into a rescaled steer value and into trigger states that remember the last
 * frame.
 */
#include "game/controls/steer_pad.h"

#include <cmath>

#include "engine/input/input.h"

namespace game {

namespace {
bool Trigger(eng::PadAxis axis, bool wasDown) {
  const float v = eng::Input::GetPadAxis(axis);
  // At 0.4 a trigger keeps its state: still down if it was down, still up if it was up.
  return wasDown ? v >= SteerPad::ReleaseAt : v >= SteerPad::PressAt;
}
}  // namespace

float SteerPad::Stick() {
  const float x = eng::Input::GetPadAxis(eng::PadAxis::LeftX);
  const float past = std::fabs(x) - DeadZone;
  if (past <= 0) return 0;
  // For x = -0.6, past is 0.4, and 0.4 / 0.8 gives 0.5 with the sign of x: -0.5.
  return std::copysign(std::fmin(past / (1 - DeadZone), 1.0f), x);
}

bool SteerPad::Steering() {
  return Stick() != 0;
}

void SteerPad::Update() {
  // Saved before Trigger overwrites them, or the Down and Up edges would never show.
  _wasDrive = _drive;
  _wasReverse = _reverse;
  _drive = Trigger(eng::PadAxis::RightTrigger, _drive);
  _reverse = Trigger(eng::PadAxis::LeftTrigger, _reverse);
}

}  // namespace game
