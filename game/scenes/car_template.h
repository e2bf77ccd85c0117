// The car templates "cars/car_0".."cars/car_24": physics from content/cars/car_N.json (defaults
// when absent), the generated model from the asset folder (boxes when it is missing).
#pragma once

#include "engine/core/game_object.h"

namespace game {

/// Builds car `id` under `root` (a car template).
void BuildCarTemplate(eng::GameObject& root, int id);
/// A picture of car `id` without physics (the garage's display cars), named "DisplayCar" + id,
/// under `parent`.
eng::GameObject* BuildCarDisplay(eng::GameObject& parent, int id);

}  // namespace game
