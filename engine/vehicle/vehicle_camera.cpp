/*
 * Poses the camera rig from the target's transform in LateUpdate, in one of three modes. Switching
 * only stores the mode, so the next LateUpdate applies it, and the damped modes carry on from
 * wherever the rig was left.
 */
#include "engine/vehicle/vehicle_camera.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
// Share of the remaining way covered this frame, the same at any frame rate.
float Approach(float damping, float dt) {
  // With damping 3 and dt 0.02 the share is 1 - exp(-0.06), about 0.058. Zero or negative damping
  // gives 1, a jump straight to the goal.
  return damping > 0 ? 1 - std::exp(-damping * dt) : 1.0f;
}
}  // namespace

void VehicleCamera::Switch(VehicleCameraMode mode) {
  if (!isActiveAndEnabled()) return;
  _mode = mode;
}

void VehicleCamera::SwitchToAttach() {
  Switch(VehicleCameraMode::AttachTo);
}
void VehicleCamera::SwitchToSmoothFollow() {
  Switch(VehicleCameraMode::SmoothFollow);
}
void VehicleCamera::SwitchToLookAt() {
  Switch(VehicleCameraMode::LookAt);
}

void VehicleCamera::LateUpdate() {
  Transform* t = target.Get();
  if (!t) return;
  Transform* self = transform();
  const float dt = Time::deltaTime();
  switch (_mode) {
    case VehicleCameraMode::AttachTo:
      self->SetPositionAndRotation(t->TransformPoint(attachOffset),
                                   t->rotation() * Euler(attachEulerAngles));
      break;
    case VehicleCameraMode::SmoothFollow:
      Follow(*t, dt);
      break;
    case VehicleCameraMode::LookAt: {
      Vector3 to = t->position() - self->position();
      // A camera sitting on the target has no direction to look in, so it keeps its rotation this
      // frame.
      if (SqrMagnitude(to) < 1e-8f) break;
      Quaternion want = LookRotation(to);
      self->SetRotation(Slerp(self->rotation(), want, Approach(lookAtDamping, dt)));
      break;
    }
  }
}

void VehicleCamera::Follow(Transform& t, float dt) {
  Transform* self = transform();
  const Vector3 targetPos = t.position();
  // Heading of the target on the ground plane; a car pointing straight up or down keeps the
  // camera's heading.
  Vector3 heading = t.forward();
  heading.y = 0;
  float yaw = self->eulerAngles().y;
  // atan2(x, z) gives yaw 0 along +z and 90 along +x, the convention Euler needs below.
  if (SqrMagnitude(heading) > 1e-6f)
    yaw =
        LerpAngle(yaw, std::atan2(heading.x, heading.z) * kRad2Deg, Approach(rotationDamping, dt));
  float y = LerpUnclamped(self->position().y, targetPos.y + height, Approach(heightDamping, dt));
  // Only yaw and height lag. The ground position is rebuilt from the target's current one, so the
  // rig stays `distance` behind at any speed.
  Vector3 pos = targetPos - (Euler(0, yaw, 0) * vec3::forward) * distance;
  pos.y = y;
  self->SetPosition(pos);
  Vector3 aim = targetPos + vec3::up * (height * viewHeightRatio);
  if (SqrMagnitude(aim - pos) > 1e-8f) self->SetRotation(LookRotation(aim - pos));
}

}  // namespace eng
