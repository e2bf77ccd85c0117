// CarController: the vehicle component of a car. The game writes the four inputs; the
// controller drives the Rigidbody on the same object through its CarWheel children in every
// physics step: a raycast spring and damper per wheel, then tyre friction solved for all
// wheels together, limited by each wheel's load.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng {

class CarWheel;

class CarController final : public Behaviour, public Physics::StepListener {
  ENG_COMPONENT(CarController)
 public:
  CarController() = default;

  // Inputs, read every physics step. Values outside the ranges act as the nearest limit, and
  // a value that is not a number as 0; the fields keep what was written.
  float Throttle = 0;        // -1 full reverse drive .. 1 full forward drive
  float Brake = 0;           // 0..1, service brake on every wheel
  float Handbrake = 0;       // 0..1, on the unsteered (rear) wheels
  float Steer = 0;           // -1 left .. 1 right; beyond +-1 is full lock
  float MaxSteerAngle = 32;  // degrees of the steered wheels at full lock
  /// Normally 1. Above 1 it multiplies the tyre forces (drive and grip) of the steered
  /// (front) wheels while Throttle > 0, and those of the unsteered (rear) wheels while
  /// Throttle < 0.
  float AntiStuckForceFactor = 1;

  // Tuning.
  float EngineForce = 9000;          // newtons over the driven wheels at full throttle
  float TopSpeed = 31;               // units/s where the forward drive has faded out
  float ReverseTopSpeed = 12;        // the same backwards
  float FrontDrive = 0.5f;           // share of the drive on the steered wheels (0 rear .. 1 front)
  float BrakeForce = 30000;          // newtons over all wheels at full brake
  float HandbrakeForce = 16000;      // newtons over the unsteered wheels at full handbrake
  float Grip = 1.5f;                 // sideways friction coefficient of the tyres
  float BrakeGrip = 2.4f;            // lengthwise friction coefficient (drive and brakes)
  float HandbrakeSlide = 0.5f;       // share of sideways grip a fully handbraked wheel loses
  float RollInfluence = 0;           // how much tyre forces roll and pitch the body (1: fully)
  float RollingResistance = 0.015f;  // of the wheel load, always against the rolling

  /// The body this controller drives: the Rigidbody on the same object, or null.
  eng::Rigidbody* Rigidbody() const;
  /// The active wheels below the car, in hierarchy order. Valid until a wheel is added,
  /// removed or destroyed.
  const std::vector<CarWheel*>& Wheels() const;
  int WheelCount() const { return static_cast<int>(Wheels().size()); }
  int GroundedWheelCount() const;
  float Speed() const;         // length of the body's velocity, units/s
  float ForwardSpeed() const;  // along the car's forward axis (negative when reversing)
  float SteerAngle() const { return _rt.steerAngle; }  // of the steered wheels, degrees

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // places the wheel pictures
  void OnPhysicsStep(float dt) override;
  /// A wheel was added or removed below the car.
  void WheelsChanged() { _rt.wheelsDirty = true; }

 private:
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    std::vector<CarWheel*> wheels;
    std::vector<RayQuery> rays;  // per wheel, kept to spare an allocation per step
    std::vector<RaycastHit> hits;
    bool wheelsDirty = true;
    bool warnedNoBody = false;
    float steerAngle = 0;
    float lastThrottle = 0, lastBrake = 0, lastHandbrake = 0, lastSteer = 0;
  };
  mutable Runtime _rt;
};

}  // namespace eng
