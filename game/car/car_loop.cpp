/*
 * Each physics step asks LoopRoad for the road normal under the car. The first contact saves the
 * wheels' spring values and enters the loop state; while it lasts, the springs and the body's
 * velocity are overridden. Losing contact for too long, or disabling the component, restores the
 * springs through Leave.
 */
#include "game/car/car_loop.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_wheel.h"
#include "game/level/loop_road.h"

namespace game {

void CarLoop::FixedUpdate() {
  eng::CarController* car = GetComponent<eng::CarController>();
  eng::Rigidbody* rb = car ? car->Rigidbody() : nullptr;
  if (!rb) return;
  const float dt = eng::Time::fixedDeltaTime();
  const eng::Vector3 n = LoopRoad::GroundNormal(*car);
  if (eng::SqrMagnitude(n) > 0) {
    _normal = eng::Normalized(n);
    _sinceContact = 0;
    if (!_onLoop) {
      _onLoop = true;
      // Saved on entry only: on later steps the wheels already carry SpringFrequency, and saving
      // that would lose their own values.
      _ownFrequencies.clear();
      for (eng::CarWheel* w : car->Wheels()) _ownFrequencies.push_back(w->SuspensionFrequency);
    }
  } else if (_onLoop && (_sinceContact += dt) > HoldSeconds) {
    Leave(*car);
  }
  if (!_onLoop) return;

  for (eng::CarWheel* w : car->Wheels()) w->SuspensionFrequency = SpringFrequency;
  eng::Vector3 v = rb->velocity();
  v -= _normal * (Downforce * dt);
  const eng::Vector3 along = eng::ProjectOnPlane(rb->rotation() * eng::vec3::forward, _normal);
  // A nose pointing almost straight along the normal leaves no direction to normalise, so the push
  // is skipped.
  if (eng::SqrMagnitude(along) > 1e-4f) {
    const eng::Vector3 fwd = eng::Normalized(along);
    const float speed = eng::Dot(v, fwd);
    // At 10 m/s the shortfall is 6, but with a 0.02 s step at most 25 * 0.02 = 0.5 m/s is added.
    if (speed < MinSpeed) v += fwd * std::min(MinSpeed - speed, MaxPush * dt);
  }
  rb->SetVelocity(v);
}

void CarLoop::OnDisable() {
  if (eng::CarController* car = GetComponent<eng::CarController>(); car && _onLoop) Leave(*car);
}

void CarLoop::Leave(eng::CarController& car) {
  _onLoop = false;
  _sinceContact = 0;
  const auto& wheels = car.Wheels();
  for (size_t i = 0; i < wheels.size() && i < _ownFrequencies.size(); ++i)
    wheels[i]->SuspensionFrequency = _ownFrequencies[i];
}

}  // namespace game
