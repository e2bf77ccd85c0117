// CarWheel: one wheel of a CarController, on its own child object of the car. The object's
// position is the suspension mount; the wheel hangs below it along the car's down axis.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Collider;
class Transform;
class CarController;

/// Where a wheel touches the ground, as the last physics step found it.
struct WheelHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Collider* collider = nullptr;  // valid until the end of the frame
  float force = 0;               // suspension force, newtons
  float forwardSlip = 0;         // sliding speed along the wheel's heading, units/s
  float sidewaysSlip = 0;        // sliding speed across it, units/s
};

class CarWheel final : public Behaviour {
  ENG_COMPONENT(CarWheel)
 public:
  CarWheel() = default;

  float Radius = 0.36f;
  float SuspensionTravel = 0.3f;     // how far the wheel centre can drop below the mount
  float SuspensionFrequency = 1.8f;  // Hz the car bounces at on its springs
  float SuspensionDamping = 0.5f;    // share of critical damping (1: no overshoot)
  float Grip = 1;                    // multiplies the car's grip on this wheel
  bool Steered = false;              // turned by the steer input: the front wheels
  /// Optional wheel picture: placed at the wheel, turned by the steering and spun. It must
  /// carry no collider.
  Handle<Transform> Visual;

  bool IsGrounded() const { return _rt.grounded; }
  /// Fills `hit` and returns true when the wheel touches the ground.
  bool GetGroundHit(WheelHit& hit) const;
  float SteerAngle() const { return _rt.steerAngle; }  // degrees, positive to the right
  /// Mount to wheel centre; SuspensionTravel when the wheel hangs free.
  float SuspensionLength() const { return _rt.length; }
  /// Drive force put on the road in the last step, newtons (negative backwards).
  float DriveForce() const { return _rt.drive; }
  float Rpm() const { return _rt.spinRate * 9.549297f; }
  float SpinAngle() const { return _rt.spinAngle; }  // degrees, for the picture

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CarController;
  // Per-step state; a cloned wheel starts afresh.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    bool grounded = false;
    WheelHit hit;
    float steerAngle = 0;
    float length = -1;  // < 0 until the first step
    float drive = 0;
    float spinRate = 0;   // radians per second
    float spinAngle = 0;  // degrees
  } _rt;
};

}  // namespace eng
