/*
 * Turns an object in small steps from a routine started in OnEnable. Stop only makes the loop skip
 * its steps, so Play resumes without starting a new routine.
 */
#include "game/popups/rotate_item.h"

namespace game {

void RotateItem::Start() {
  _isPlay = true;
  trans = transform();
  rotation = trans->localEulerAngles();
}

void RotateItem::OnEnable() {
  _isPlay = true;
  StartRoutine(RotateRoutine());
}

void RotateItem::Play(eng::Quaternion angle) {
  _isPlay = true;
  if (!trans) trans = transform();
  rotation = eng::EulerAngles(angle);
  trans->SetLocalRotation(angle);
}

eng::Routine RotateItem::RotateRoutine() {
  for (;;) {
    co_await eng::Wait(Tick);
    if (!_isPlay || !trans) continue;  // the first step waits for Start
    // At speed 1 the angle falls by 1 degree per tick, about 60 a second.
    rotation[static_cast<int>(axis)] -= speed;
    trans->SetLocalRotation(eng::Euler(rotation));
  }
}

}  // namespace game
