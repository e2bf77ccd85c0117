/*
 * Copies the whole object that carries the given Cars and returns the Cars component of that copy.
 */
#include "game/car/car_spawn.h"

#include "engine/core/game_object.h"
#include "game/car/cars.h"

namespace game {

Cars* CarSpawn::Spawn(const Cars* car) {
  if (!car) return nullptr;
  eng::GameObject* copy =
      eng::Instantiate(car->gameObject(), transform()->position(), eng::Identity());
  return copy ? copy->GetComponent<Cars>() : nullptr;
}

}  // namespace game
