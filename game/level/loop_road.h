// Loop road: the colliders of a vertical loop's road template, tagged "Loop". The car's loop
// helper and the autopilot both ask whether a car's wheels stand on it.
#pragma once

#include "engine/math/math.h"

namespace eng {
class CarController;
}

namespace game::LoopRoad {

/// The mean ground normal under the wheels of `car` that touched loop road in the last
/// physics step, not normalised; zero when none did.
eng::Vector3 GroundNormal(const eng::CarController& car);
inline bool Touches(const eng::CarController& car) {
  return eng::SqrMagnitude(GroundNormal(car)) > 0;
}

}  // namespace game::LoopRoad
