// CarLoop: carries the car round a vertical loop. The foot of a loop loads the car far beyond
// what its soft springs carry and its top asks for more speed than a car has left after the
// climb, so while a wheel touches road tagged "Loop" the springs are stiffened, the car is
// pressed onto the road and its speed along the road is held up. Off loop road the wheels get
// their own springs back and nothing else changes.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "game/framework/mono_base.h"

namespace eng {
class CarController;
}

namespace game {

class CarLoop : public Tamsel::MonoBase {
  ENG_COMPONENT(CarLoop)
 public:
  float SpringFrequency = 5;  // Hz of the wheels' springs on loop road
  float Downforce = 12;       // m/s² toward the road surface
  float MinSpeed = 16;        // m/s along the road that the car is kept at or above
  float MaxPush = 25;         // m/s² at most to get it there
  float HoldSeconds = 0.4f;   // a wheel that hops off the loop keeps the help this long

  bool IsOnLoop() const { return _onLoop; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void Leave(eng::CarController& car);

  bool _onLoop = false;
  float _sinceContact = 0;
  eng::Vector3 _normal{0, 1, 0};       // the loop road's up where the wheels last touched it
  std::vector<float> _ownFrequencies;  // the wheels' springs, put back off the loop
};

}  // namespace game
