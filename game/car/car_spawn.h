// CarSpawn: a spawner that places a fresh copy of a car at its own position, unrotated.
#pragma once

#include "game/framework/singleton_game.h"

namespace game {

class Cars;

class CarSpawn : public Tamsel::SingletonGame<CarSpawn> {
  ENG_COMPONENT(CarSpawn)
 public:
  /// A new copy of `car` at the spawner's position with no rotation; null without a car.
  Cars* Spawn(const Cars* car);
};

}  // namespace game
