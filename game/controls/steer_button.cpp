/*
 * Moves the button's value one clamped step per frame: with dt 0.1, up 0.1 while pressed, down
 * 0.25 once released.
 */
#include "game/controls/steer_button.h"

#include "engine/core/time.h"
#include "engine/math/math.h"

namespace game {

float SteerButton::Ramp(float value, bool pressed, float dt, float sensitivity) {
  return eng::Clamp01(value + (pressed ? dt * sensitivity : -ReleaseRate * dt * sensitivity));
}

void SteerButton::Update() {
  inputValue = Ramp(inputValue, buttonPressed, eng::Time::deltaTime(), _inputSensitivity);
}

}  // namespace game
