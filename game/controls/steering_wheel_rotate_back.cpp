/*
 * Steps the wheel's rotation towards 0 each frame, turns the picture to match and publishes the
 * result as the steering axis, so steering fades out with the wheel.
 */
#include "game/controls/steering_wheel_rotate_back.h"

#include "engine/core/time.h"

namespace game {

void SteeringWheelRotateBack::Update() {
  CarSteeringWheel* wheel = steeringWheel.Get();
  if (!wheel) return;
  eng::GameObject* picture = wheel->steeringWheel.Get();
  eng::Transform* t = picture ? picture->transform() : transform();
  const float step =
      static_cast<float>(wheel->spinBackToCenterPositionSpeed) * eng::Time::deltaTime();
  float& rotation = wheel->rotation;
  if (rotation < 0) {
    rotation += step;
    t->SetLocalEulerAngles({0, 0, -rotation});
  }
  if (rotation > 0) {
    rotation -= step;
    t->SetLocalEulerAngles({0, 0, -rotation});
  }
  // Within one step of centre the rotation snaps to 0, as another step would overshoot. From 5
  // with step 2 it goes to 3, then to 1, which snaps.
  if (-step < rotation && rotation < step) {
    rotation = 0;
    t->SetLocalEulerAngles({0, 0, 0});
    SetEnabled(false);
  }
  CarSteeringWheel::axis = wheel->returnValue / wheel->maxAngle * rotation;
}

}  // namespace game
