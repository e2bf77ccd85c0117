// LevelManager: on the root of each level object; its spawn point and gold reward.
#pragma once

#include "game/framework/singleton_game.h"

namespace game {

class LevelManager : public Tamsel::SingletonGame<LevelManager> {
  ENG_COMPONENT(LevelManager)
 public:
  int Gold = 0;                        // the level's gold reward (win popup)
  eng::Handle<eng::Transform> CarPoint;  // where and how the car is spawned
  void Load() {}
};

}  // namespace game
