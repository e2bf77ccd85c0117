/*
 * Road contacts of the trigger arm a flag, and Update spends it: once the car is slow enough and
 * not on its wheels, it is raised and its rotation reset. Start must have found the vehicle, or
 * Update does nothing.
 */
#include "game/car/car_flip.h"

#include "engine/core/game_object.h"
#include "engine/vehicle/car_controller.h"

namespace game {

bool CarFlip::IsGround() const {
  int down = 0;
  for (const auto& w : Wheels)
    if (const eng::CarWheel* wheel = w.Get(); wheel && wheel->IsGrounded()) ++down;
  // With four wheels, three down gives 3 > 3, false, so the car may still be flipped; four down
  // gives true.
  return down > MaxWheelsDown;
}

void CarFlip::Start() {
  // This car's own vehicle: a second car in the scene must not flip the driven one.
  if (eng::CarController* v = GetComponentInParent<eng::CarController>()) {
    _rigid = v->Rigidbody();
    _carTrans = v->transform();
  }
}

void CarFlip::OnTriggerEnter(eng::Collider& other) {
  if (_road.Enter(other)) _isFlip = true;
}

void CarFlip::OnTriggerExit(eng::Collider& other) {
  if (_road.Exit(other) && !_road.Any()) _isFlip = false;
}

void CarFlip::Update() {
  if (_road.Prune() && !_road.Any()) _isFlip = false;
  if (!_isFlip) return;
  eng::Rigidbody* rb = _rigid.Get();
  eng::Transform* car = _carTrans.Get();
  if (!rb || !car) return;
  if (eng::Magnitude(rb->velocity()) >= RestSpeed || IsGround()) return;
  // Disarmed together with the lift, so one contact raises the car once and not on every frame.
  _isFlip = false;
  car->SetPositionAndRotation(car->position() + eng::Vector3(0, Lift, 0), eng::Identity());
}

}  // namespace game
