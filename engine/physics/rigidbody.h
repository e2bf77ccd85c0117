// Rigidbody: puts its object under the simulation. Every collider on the object and its
// children (down to the next Rigidbody) is part of the body's shape; solid ones form one
// compound shape, triggers ride along with it.
//
// Moving the transform by code (SetPosition, a revive, a flip) teleports the body: its old
// contacts are dropped and its velocities are zeroed unless they were set (SetVelocity,
// SetAngularVelocity, an impulse or velocity change) since the last physics step.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
  Force,          // newtons, applied over the next step, scaled by mass
  Acceleration,   // units/s^2 over the next step, whatever the mass
  Impulse,        // newton-seconds, at once
  VelocityChange  // units/s, at once, whatever the mass
};

enum class RigidbodyInterpolation {
  None,        // the transform shows the last physics step
  Interpolate  // the transform is blended between the last two steps each frame (smooth camera)
};

class Rigidbody final : public Behaviour {
  ENG_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  /// Copies the settings; a copy starts at rest.
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  // Settings (taken into account from the next step).
  float mass() const { return _mass; }
  void SetMass(float kg);  // > 0; other values are refused with a log line
  float drag() const { return _drag; }
  void SetDrag(float perSecond);  // linear velocity decays by this rate per second
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float perSecond);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool on);
  /// A kinematic body is moved by code only (transform, MovePosition) and pushes others.
  bool isKinematic() const { return _kinematic; }
  void SetIsKinematic(bool on);
  RigidbodyInterpolation interpolation() const { return _interpolation; }
  void SetInterpolation(RigidbodyInterpolation mode);
  /// Swept tests so a fast body cannot pass through thin colliders (cars).
  bool continuousCollision() const { return _continuous; }
  void SetContinuousCollision(bool on);
  /// Centre of mass in the transform's local space: the colliders' volume centre unless set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // State.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  /// Pose of the transform's origin as the simulation has it (the transform may show an
  /// interpolated pose).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Teleports, like moving the transform.
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  /// Kinematic bodies: reach this pose in the next step, pushing what is in the way.
  /// Dynamic bodies: teleport like SetPosition/SetRotation.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// The force in the body's local axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Velocity of the body at a world point (linear plus the rotation's part).
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  /// 1 / mass; 0 for kinematic bodies and bodies not in the simulation.
  float InverseMass() const;
  /// Inverse inertia tensor in world axes; zero for kinematic bodies.
  Matrix3x3 InverseInertiaWorld() const;

  /// Resting bodies fall asleep and cost nothing; any push or setter wakes them.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  void Changed();  // settings changed: rebuild in the next sync
  void ApplyForce(Vector3 force, const Vector3* worldPoint, ForceMode mode);

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _kinematic = false;
  bool _continuous = false;
  RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
  bool _comSet = false;
  Vector3 _com{0, 0, 0};
  // Kept while the body is out of the simulation.
  Vector3 _velocity{0, 0, 0};
  Vector3 _angularVelocity{0, 0, 0};
  std::unique_ptr<detail::BodyState> _state;
};

}  // namespace eng
