/*
 * Counts stuck time in Update and writes the matching force factor to the car controller found
 * through the parents. The trigger callbacks decide when counting may run, and Leave ends it.
 */
#include "game/car/car_anti_stuck.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/vehicle/car_controller.h"

namespace game {

eng::CarController* CarAntiStuck::Vehicle() const {
  return GetComponentInParent<eng::CarController>();
}

void CarAntiStuck::Start() {
  StuckForceMax = StartStuckForceMax;
}

void CarAntiStuck::OnTriggerEnter(eng::Collider& other) {
  if (!_surfaces.Enter(other)) return;
  _timeStuck = 0;
  _isStuck = true;
}

void CarAntiStuck::OnTriggerExit(eng::Collider& other) {
  if (_surfaces.Exit(other) && !_surfaces.Any()) Leave();
}

void CarAntiStuck::Leave() {
  _isStuck = false;
  _timeStuck = 0;
  if (eng::CarController* v = Vehicle()) v->AntiStuckForceFactor = 1;
}

void CarAntiStuck::Update() {
  // Pruning can drop the last contact without an exit callback, so Leave is called from here too.
  if (_surfaces.Prune() && !_surfaces.Any()) Leave();
  if (!_isStuck) return;
  eng::CarController* v = Vehicle();
  eng::Rigidbody* rb = v ? v->Rigidbody() : nullptr;
  if (!rb) return;
  if (eng::Magnitude(rb->velocity()) < StillSpeed && std::fabs(v->Throttle) > MinThrottle) {
    // Time adds up over separate spells on the same surface: 0.6 s, some movement, then 0.5 s
    // makes 1.1 s and selects StuckForceMax.
    _timeStuck += eng::Time::deltaTime();
    v->AntiStuckForceFactor = _timeStuck > FullForceAfter ? StuckForceMax : StuckForce;
  }
}

}  // namespace game
