// The recovery parts of a car template: the anti-stuck trigger under the body, the roof
// trigger, the nose trigger with the hit effects, and the ground points.
#pragma once

#include "engine/core/game_object.h"
#include "engine/vehicle/car_description.h"

namespace game {

/// The physics layer of the car's sensor triggers. They see the level but not the coins,
/// and the ground points' probes (which look at "Default" only) do not see them.
inline constexpr int CarSensorLayer = 10;

/// Names the sensor layer and keeps it away from the coins. Idempotent.
void SetUpCarSensorLayer();

/// Adds the recovery components to the car template `root` built from `car`.
void BuildCarRecovery(eng::GameObject& root, const eng::CarDescription& car);

}  // namespace game
