// CarFlip: on a trigger that touches the road only when the car lies on its roof. Once the
// car has come to rest there with fewer than four wheels down, it is lifted and stood
// upright facing the world's forward direction; the next roof contact arms it again.
#pragma once

#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_wheel.h"
#include "game/car/tagged_contacts.h"
#include "game/framework/mono_base.h"
#include "game/framework/tags.h"

namespace game {

class CarFlip : public Tamsel::MonoBase {
  ENG_COMPONENT(CarFlip)
 public:
  static constexpr float RestSpeed = 0.12f;  // slower than this the car has come to rest
  static constexpr float Lift = 0.6f;        // world units the car is raised when flipped
  static constexpr int MaxWheelsDown = 3;    // with more wheels down the car stands already

  std::vector<eng::Handle<eng::CarWheel>> Wheels;  // the car's wheels, set on the template

  /// More than MaxWheelsDown of Wheels touch the ground (false without wheels).
  bool IsGround() const;
  bool IsFlip() const { return _isFlip; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  TaggedContacts _road{Tags::Road};
  bool _isFlip = false;
  eng::Handle<eng::Rigidbody> _rigid;
  eng::Handle<eng::Transform> _carTrans;
};

}  // namespace game
