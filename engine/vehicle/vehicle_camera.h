// VehicleCamera: moves its object (the camera rig) after the car in LateUpdate.
//   attach-to      fixed to a point of the target (driver's or bonnet view)
//   smooth follow  behind and above the target, turning and rising after it with damping
//   look-at        stays where it is and turns to keep the target in view
// Every field may be changed at any time; the next frame uses it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Transform;

enum class VehicleCameraMode { AttachTo, SmoothFollow, LookAt };

class VehicleCamera final : public Behaviour {
  ENG_COMPONENT(VehicleCamera)
 public:
  VehicleCamera() = default;

  Handle<Transform> target;  // nothing moves while it is empty

  // Smooth follow.
  float distance = 8.2f;          // behind the target, measured on the ground plane
  float height = 5.2f;            // above the target
  float viewHeightRatio = 0.15f;  // aim this share of `height` above the target
  float heightDamping = 2;        // per second; 0 or less: no lag
  float rotationDamping = 3;      // per second; 0 or less: no lag

  // Attach-to: the camera's pose in the target's local space.
  Vector3 attachOffset{0, 1.3f, 0.3f};
  Vector3 attachEulerAngles{0, 0, 0};

  // Look-at.
  float lookAtDamping = 0;  // per second; 0 or less: turns at once

  /// The mode the camera starts in when it is created.
  VehicleCameraMode startMode = VehicleCameraMode::SmoothFollow;

  VehicleCameraMode mode() const { return _mode; }
  // Switches; each does nothing while the component is disabled or its object inactive.
  void SwitchToAttach();
  void SwitchToSmoothFollow();
  void SwitchToLookAt();

  void Awake() override { _mode = startMode; }
  void LateUpdate() override;

 private:
  void Switch(VehicleCameraMode mode);
  void Follow(Transform& target, float dt);
  VehicleCameraMode _mode = VehicleCameraMode::SmoothFollow;
};

}  // namespace eng
