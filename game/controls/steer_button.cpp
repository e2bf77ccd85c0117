#include "game/controls/steer_button.h"

#include "engine/core/time.h"
#include "engine/math/math.h"

namespace game {

void SteerButton::Update() {
  const float dt = eng::Time::deltaTime();
  inputValue += buttonPressed ? dt * _inputSensitivity : -ReleaseRate * dt * _inputSensitivity;
  inputValue = eng::Clamp01(inputValue);
}

}  // namespace game
