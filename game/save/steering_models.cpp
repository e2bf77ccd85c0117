/*
 * Lists the steering wheels as id, gold and ads, each id equal to its position.
 */
#include "game/save/steering_models.h"

namespace game {

std::vector<SteeringConfig> SteeringRows() {
  return {{0, 0, 0}, {1, 10000, 1}, {2, 20000, 1}, {3, 30000, 1}, {4, 40000, 1}};
}

}  // namespace game
