// CarAntiStuck: on a trigger under the car's body. While the body rests on the road or the
// ground and the car does not move although the throttle is pressed, it raises the vehicle's
// anti-stuck factor: StuckForce at first, StuckForceMax after a second. Leaving the surface
// puts the factor back to 1; breaking free while still touching keeps the last factor.
#pragma once

#include "game/car/tagged_contacts.h"
#include "game/framework/mono_base.h"
#include "game/framework/tags.h"

namespace eng {
class CarController;
}

namespace game {

class CarAntiStuck : public Tamsel::MonoBase {
  ENG_COMPONENT(CarAntiStuck)
 public:
  static constexpr float StillSpeed = 0.2f;    // slower than this counts as not moving
  static constexpr float MinThrottle = 0.2f;   // the throttle must be pressed harder than this
  static constexpr float FullForceAfter = 1;   // seconds of being stuck before StuckForceMax
  static constexpr float StartStuckForceMax = 12;

  float StuckForce = 3;     // factor during the first second of being stuck
  float StuckForceMax = 6;  // factor after that; StartStuckForceMax from the first frame on

  bool IsStuck() const { return _isStuck; }
  float TimeStuck() const { return _timeStuck; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  eng::CarController* Vehicle() const;
  void Leave();

  TaggedContacts _surfaces{Tags::Road, Tags::Ground};
  bool _isStuck = false;
  float _timeStuck = 0;
};

}  // namespace game
