// The camera rig of the main scene: placed at the level's spawn point, follows the car.
// Until the vehicle camera is built, it keeps the rig's pose and target only.
#pragma once

#include "game/core/singleton_game.h"

namespace game {

class ControllerCamera : public Tamsel::SingletonGame<ControllerCamera> {
  ENG_COMPONENT(ControllerCamera)
 public:
  /// Moves the rig to a world position.
  void SetPosition(eng::Vector3 position) { transform()->SetPosition(position); }
  /// The transform the camera follows.
  void SetTarget(eng::Transform* target) { Target = target; }
  /// Cycles to the next camera view.
  void ChangeCamera() { ++ViewIndex; }

  eng::Handle<eng::Transform> Target;
  int ViewIndex = 0;
};

}  // namespace game
